// Taking a sight by touch in the practical scene: the guide's routine highlights each screw in
// turn while the learner focuses, sharpens the crosshair and centres the staff.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "practical/sighting_hints.h"
#include "practical_support.h"

namespace survexa::testing {
namespace {

const char* kScrews[] = {"FocusScrew", "PitchScrew", "HorizontalTS", "VerticalTS"};

// Which screw glows (empty: none); every other screw must be plain.
void expectGlow(const Json& s, const std::string& glowing) {
    for (const char* screw : kScrews) EXPECT_EQ(materialOf(s, screw), screw == glowing ? "Glow" : "MainBlack") << screw;
}

void expectHints(const Json& s, bool leftRight, bool topDown) {
    EXPECT_EQ(shown(s, "LeftRight"), leftRight);
    EXPECT_EQ(shown(s, "TopDown"), topDown);
}

float x(const Json& s, const char* name, int axis) { return obj(s, name)["position"][axis].get<float>(); }
std::string liveMaterial(ExerciseRun& run, const char* screw) {
    return run.object(screw).get<MeshRenderer>()->material->name;
}
// Drags one frame at a time while the screw glows (at most 200 frames); returns the snapshot.
Json dragWhileGlowing(ExerciseRun& run, const char* screw, const char* drag) {
    for (int frames = 0; frames < 200 && liveMaterial(run, screw) == "Glow"; ++frames) run.app.run(drag);
    return run.state();
}
float alpha(ExerciseRun& run) { return run.app.engine().scene()->findMaterial("CrossHair")->color.a; }

// Observation up to the sight: the view in front, the main button hidden, the focus stage.
struct Sight : ::testing::Test {
    ExerciseRun run{"ObservationBtn"};
    void SetUp() override {
        run.skipIntroduction();
        Json s = run.state("tap MainBtn\ntap MainBtn\ntap MainBtn");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        ASSERT_EQ(obj(s, "ViewPortCamera")["depth"], 2);
        ASSERT_FALSE(shown(s, "MainBtn"));
        ASSERT_TRUE(shown(s, "SkipSightinfBtn"));
        // The finger goes down on the telescope view, away from every control.
        run.app.run("touch 270 640");
    }
};

TEST_F(Sight, ByTouchThroughTheFourStages) {
    Json s = run.state();
    expectGlow(s, "FocusScrew");
    expectHints(s, true, false);
    const float staffZ = x(s, "TSstaff", 2), staffY = x(s, "TSstaff", 1);

    // Focus: 31 frames of leftward movement from x 0.
    s = run.state("drag -6 0 30");
    EXPECT_FLOAT_EQ(x(s, "BlurCube", 0), 30);
    expectGlow(s, "FocusScrew");
    s = run.state("drag -6 0 1");
    EXPECT_FLOAT_EQ(x(s, "BlurCube", 0), 31);
    expectGlow(s, "PitchScrew");
    expectHints(s, true, false);

    // A resting finger changes nothing.
    s = run.state("drag 0 0 10");
    EXPECT_FLOAT_EQ(x(s, "BlurCube", 0), 31);
    EXPECT_EQ(alpha(run), 0.0f);

    // Crosshair: 51 leftward frames from alpha 0; until then no drag moves the staff.
    s = run.state("drag -6 0 50");
    EXPECT_LT(alpha(run), 1.0f);
    EXPECT_EQ(x(s, "TSstaff", 2), staffZ);
    EXPECT_EQ(x(s, "TSstaff", 1), staffY);
    expectGlow(s, "PitchScrew");
    s = run.state("drag -6 0 1");
    EXPECT_GE(alpha(run), 1.0f);
    expectGlow(s, "HorizontalTS");
    expectHints(s, true, false);
    EXPECT_EQ(x(s, "TSstaff", 2), staffZ);

    // Horizontal: leftward movement raises the staff's z into its window.
    s = dragWhileGlowing(run, "HorizontalTS", "drag -6 0 1");
    EXPECT_GT(x(s, "TSstaff", 2), -2.41f);
    EXPECT_LT(x(s, "TSstaff", 2), -2.35f);
    expectGlow(s, "VerticalTS");
    expectHints(s, false, true);
    EXPECT_FALSE(shown(s, "MainBtn"));

    // Vertical: downward movement lowers it into the vertical window; the sight ends.
    s = dragWhileGlowing(run, "VerticalTS", "drag 0 -6 1");
    EXPECT_GT(x(s, "TSstaff", 1), -52.96f);
    EXPECT_LT(x(s, "TSstaff", 1), -52.91f);
    expectGlow(s, "");
    expectHints(s, false, false);
    EXPECT_TRUE(shown(s, "MainBtn"));
    EXPECT_TRUE(shown(s, "Canvas"));
    EXPECT_TRUE(shown(s, "SkipSightinfBtn"));

    // The turned screws and knobs show it.
    for (const char* screw : kScrews) EXPECT_NE(obj(s, screw)["rotation"][0].get<double>(), 1.0) << screw;

    // After the sight: the panel in landscape-left, the telescope view behind.
    s = run.state("release\ntap MainBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(obj(s, "ViewPortCamera")["depth"], -1);
    EXPECT_TRUE(shown(s, "TSCanvas"));
    EXPECT_EQ(s["orientation"], "landscape-left");
}

TEST_F(Sight, SkippedMidwayStopsAndClearsTheGuidance) {
    Json s = run.state("drag -6 0 40\nrelease");
    expectGlow(s, "PitchScrew");
    const float cube = x(s, "BlurCube", 0), fade = alpha(run);
    const Json staff = obj(s, "TSstaff")["position"];

    s = run.state("tap SkipSightinfBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    expectGlow(s, "");
    expectHints(s, false, false);
    EXPECT_TRUE(shown(s, "MainBtn"));
    EXPECT_FALSE(shown(s, "SkipSightinfBtn"));
    // The routine has stopped: later frames bring no highlight back.
    s = run.state("frames 5");
    expectGlow(s, "");
    expectHints(s, false, false);
    // Focus, crosshair, staff and the view in front stay as they were.
    EXPECT_EQ(x(s, "BlurCube", 0), cube);
    EXPECT_EQ(alpha(run), fade);
    EXPECT_EQ(obj(s, "TSstaff")["position"], staff);
    EXPECT_EQ(obj(s, "ViewPortCamera")["depth"], 2);
}

TEST_F(Sight, SkippedInTheVerticalStageLeavesNoScrewHighlighted) {
    Json s = run.state("drag -6 0 82\ndrag -6 0 60");
    expectGlow(s, "VerticalTS");
    s = run.state("call Guidance SkipTargetSighting");
    expectGlow(s, "");
    expectHints(s, false, false);
}

// The sights taken right after the prism's later moves: the staff seen through the telescope
// answers the finger from the sight's first frames, while the prism still walks to its point.
struct LaterSightCase {
    const char* exercise;
    int presses;  // the press of the main button that starts the sight
};
void PrintTo(const LaterSightCase& c, std::ostream* os) { *os << c.exercise << " press " << c.presses; }

struct LaterSight : ::testing::TestWithParam<LaterSightCase> {};

TEST_P(LaterSight, TheStaffMovesWithTheFirstSwipe) {
    ExerciseRun run(GetParam().exercise);
    run.skipIntroduction();
    for (int i = 1; i <= GetParam().presses; ++i) {
        ASSERT_TRUE(run.app.run("tap MainBtn"));
        if (i == GetParam().presses) break;
        if (run.object("TSCanvas").activeSelf()) run.closePanel();
        if (!run.object("MainBtn").activeSelf()) run.app.run("tap SkipSightinfBtn");
    }
    ASSERT_TRUE(run.object("Staff").get<Animator>()->playing());
    Json s = run.state("touch 270 640\ndrag -6 0 82");
    expectGlow(s, "HorizontalTS");
    ASSERT_TRUE(run.object("Staff").get<Animator>()->playing()) << "the prism has arrived: the case proves nothing";
    const float before = x(s, "TSstaff", 2);
    s = run.state("drag -6 0 1");
    EXPECT_GT(x(s, "TSstaff", 2), before);
}

INSTANTIATE_TEST_SUITE_P(Practical, LaterSight,
                         ::testing::Values(LaterSightCase{"ResectionBtn", 8}, LaterSightCase{"SettingOutBtn", 7}));

}  // namespace
}  // namespace survexa::testing

namespace survexa::testing {
namespace {

// The same sight as the program runs it from a script file, frame counts and all.
// Each stage's hint names its knob and the swipe that works; leaving a stage plays a short
// sound and shows a tick with what was achieved. The sideways and vertical swipes that work
// follow the staff: a staff past the window asks for the other way.
TEST_F(Sight, EachStageHasItsHintAndItsEndIsMarked) {
    struct Stage {
        const char* hintObject;
        const char* hint;
        const char* screw;
        const char* drag;
        const char* achieved;  // null: the sight's last stage is checked below
    } stages[] = {
        {"LeftRightText", "«  Focus the image: swipe left\non the telescope view", "FocusScrew", "drag -6 0",
         "Image in focus"},
        {"LeftRightText", "«  Sharpen the crosshair: swipe left\non the telescope view", "PitchScrew", "drag -6 0",
         "Crosshair sharp"},
        {"LeftRightText", "«  Horizontal motion screw: swipe left\non the telescope view", "HorizontalTS", "drag -6 0",
         "Staff centred sideways"},
        {"TopDownText", "Vertical motion screw: swipe down\non the telescope view", "VerticalTS", "drag 0 -6",
         "Staff on the crosshair"},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.screw);
        Json s = run.state("frames 1");
        EXPECT_EQ(text(s, stage.hintObject), stage.hint);
        EXPECT_FALSE(shown(s, "StageTick"));
        Json sounds = dragWhileGlowing(run, stage.screw, stage.drag)["sounds"];
        s = run.state("frames 1");
        for (const Json& clip : s["sounds"]) sounds.push_back(clip);
        EXPECT_TRUE(shown(s, "StageTick"));
        EXPECT_EQ(text(s, "StageTickText"), stage.achieved);
        EXPECT_EQ(sounds, Json::array({"done"}));
        run.app.run("wait 1.5");
    }
    EXPECT_TRUE(shown(run.state(), "MainBtn"));

    // The swipe asked for turns with the side of the window the staff is on.
    Object& staff = run.object("TSstaff");
    staff.transform.localPosition.z = -2.30f;
    EXPECT_EQ(SightingHintsTS::hintFor(SightStage::Horizontal, staff),
              "Horizontal motion screw: swipe right  »\non the telescope view");
    staff.transform.localPosition.y = -53.0f;
    EXPECT_EQ(SightingHintsTS::hintFor(SightStage::Vertical, staff),
              "Vertical motion screw: swipe up\non the telescope view");
}

TEST(SightScript, TheProgramTakesASightFromAScript) {
    TempDir dir;
    ProcessResult r = runProgram({"--headless", "--prefs", dir.file("prefs.json")}, R"(
tap OnboardingBtn
tap ObservationBtn
frames 1
tap SkipBtn
tap MainBtn
tap MainBtn
tap MainBtn
touch 270 640
# focus, then the crosshair: one frame of movement works one stage; fifty steps of 0.02 in
# single precision fall just short of an opaque crosshair
drag -6 0 31
dump
drag -6 0 50
dump
drag -6 0 1
dump
# horizontal, then vertical
drag -6 0 28
dump
drag 0 -6 44
release
dump
tap MainBtn
dump
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> s = r.snapshots();
    ASSERT_EQ(s.size(), 6u);
    auto crosshairAlpha = [](const Json& snapshot) { return snapshot["materials"]["CrossHair"][3].get<float>(); };
    EXPECT_EQ(obj(s[0], "BlurCube")["position"][0], 31.0);
    EXPECT_EQ(materialOf(s[0], "PitchScrew"), "Glow");
    EXPECT_EQ(crosshairAlpha(s[0]), 0.0f);
    EXPECT_LT(crosshairAlpha(s[1]), 1.0f);
    EXPECT_EQ(materialOf(s[1], "PitchScrew"), "Glow");
    EXPECT_GE(crosshairAlpha(s[2]), 1.0f);
    EXPECT_EQ(materialOf(s[2], "HorizontalTS"), "Glow");
    EXPECT_EQ(materialOf(s[3], "VerticalTS"), "Glow");
    EXPECT_TRUE(shown(s[3], "TopDown"));
    for (const char* screw : kScrews) EXPECT_EQ(materialOf(s[4], screw), "MainBlack") << screw;
    EXPECT_TRUE(shown(s[4], "MainBtn"));
    EXPECT_TRUE(shown(s[5], "TSCanvas"));
    EXPECT_EQ(s[5]["orientation"], "landscape-left");
    EXPECT_EQ(obj(s[5], "ViewPortCamera")["depth"], -1);
}

}  // namespace
}  // namespace survexa::testing
