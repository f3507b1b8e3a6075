// Field practice driven as a learner drives it, headless: level the instrument, sight with the
// gun sight and ATR, measure, record, and reach each task's result page; and the mistakes that
// fail with their cause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "field_practice/field_practice.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "support/field_steps.h"
#include "support/harness.h"
#include "survey/angle.h"

namespace survexa {
namespace {

using testing::App;
using testing::Json;
using testing::TempDir;

// Opens field practice from the main menu on a site.
class FieldRun {
public:
    explicit FieldRun(std::uint64_t site) : app(dir.file("preferences.json")) {
        fieldPracticeLaunch().site = site;
        step("tap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\nframes 2");
    }

    Json step(const std::string& script) {
        Json s = app.state(script);
        EXPECT_FALSE(s.contains("error")) << s.dump();
        return s;
    }

    // Levels the instrument by the display's tilt readings: coarse, medium and fine turns of
    // the foot screws, as a learner reads the electronic bubble.
    Json level() {
        return testing::levelByBubble([this](const std::string& script) { return step(script); }, "LevellingTaskBtn");
    }

    Json task(const char* button) { return step("tap TasksBtn\ntap " + std::string(button)); }

    static std::string causeOf(const Json& s) { return s["grade"]["cause"].get<std::string>(); }

    TempDir dir;
    App app;
};

constexpr const char* kSightAndBook = "tap AimKey\ntap AtrKey\ntap MeasKey\ntap RecKey\n";
constexpr const char* kSetUp = "tap StnKey\ntap IhKey\ntap ThKey\n";
constexpr const char* kOrient = "tap AimKey\ntap AtrKey\ntap BsKey\n";

TEST(FieldPractice, LevellingKeepsTheTiltForTheSiteAndCountsTheAttempt) {
    FieldRun run(42);
    Json s = run.level();
    EXPECT_TRUE(s["grade"]["passed"]) << s["grade"].dump();
    EXPECT_EQ(s["grade"]["task"], "levelling");
    EXPECT_TRUE(s["objects"]["ResultPage"]["visible"]);
    EXPECT_LE(s["instrument"]["tilt"].get<double>(), 20.0);
    EXPECT_EQ(s["prefs"]["FieldPractice.levelling.Attempts"], 1);
    EXPECT_EQ(s["prefs"]["FieldPractice.levelling.Passed"], 1);
    // The level instrument stays level on the site's next task; the task list shows the mark.
    s = run.step("tap TasksBtn");
    EXPECT_EQ(s["objects"]["levellingMark"]["text"].get<std::string>().rfind("PASSED \u00b7 best ", 0), 0u);
    s = run.step("tap ObservationTaskBtn");
    EXPECT_LE(s["instrument"]["tilt"].get<double>(), 20.0);
    // A new site stands unlevelled again.
    s = run.step("tap NewSiteBtn");
    EXPECT_NE(s["site"]["number"], 42);
    EXPECT_GT(s["instrument"]["tilt"].get<double>(), 100.0);
}

TEST(FieldPractice, ObservationOnBothFacesFindsThePoint) {
    FieldRun run(42);
    run.level();
    Json s = run.task("ObservationTaskBtn");
    EXPECT_EQ(s["site"]["pole"]["name"], "BS");
    s = run.step(std::string(kSetUp) + kOrient + "tap NextKey\n" + kSightAndBook + "tap FaceKey\n" + kSightAndBook +
                 "tap DoneKey");
    ASSERT_TRUE(s["grade"].is_object());
    EXPECT_TRUE(s["grade"]["passed"]) << s["grade"].dump();
    ASSERT_EQ(s["fieldBook"].size(), 2u);
    EXPECT_EQ(s["fieldBook"][0]["face"], "FL");
    EXPECT_EQ(s["fieldBook"][1]["face"], "FR");
    for (const Json& criterion : s["grade"]["criteria"]) EXPECT_LE(criterion["value"].get<double>(), 2.0);
    EXPECT_EQ(s["objects"]["ResultTitle"]["text"], "PASSED  \u2014  OBSERVATION");
    // The same site number gives the same readings, to the second and the millimetre.
    EXPECT_EQ(survey::formatDisplayAngle(s["fieldBook"][0]["HAR"]), "94 13 41");
    EXPECT_EQ(survey::formatDisplayAngle(s["fieldBook"][0]["ZA"]), "88 53 40");
    EXPECT_EQ(survey::formatMetres(s["fieldBook"][0]["SD"]), "37.672");
}

struct Mistake {
    const char* name;
    std::uint64_t site;
    bool level;
    std::string script;
    const char* failed;
    const char* causeStart;
};
const Mistake kMistakes[] = {
    {"NoInstrumentHeight", 42, true,
     std::string("tap StnKey\ntap ThKey\n") + kOrient + "tap NextKey\n" + kSightAndBook + "tap FaceKey\n" +
         kSightAndBook,
     "vertical", "the instrument height was not entered"},
    {"NotLevel", 42, false,
     std::string(kSetUp) + kOrient + "tap NextKey\n" + kSightAndBook + "tap FaceKey\n" + kSightAndBook, "vertical",
     "the instrument was not level"},
    {"OneFaceWithCollimation", 1, true,
     std::string("call FieldPracticeController SwitchCollimation\n") + kSetUp + kOrient + "tap NextKey\ntap FaceKey\n" +
         kSightAndBook,
     "horizontal", "the backsight and the point were read on different faces"},
    // Measured on the prism, then the crosshair let down three minutes onto the pole and booked.
    {"PoleSighted", 42, true,
     std::string(kSetUp) + kOrient + "tap NextKey\ntap AimKey\ntap AtrKey\ntap MeasKey\ntap FineKey\n" +
         "tap DownKey\ntap DownKey\ntap DownKey\ntap RecKey\n",
     "vertical", "the pole was sighted, not the prism (3\u203200\u2033 below it"},
};
class ObservationMistakes : public ::testing::TestWithParam<Mistake> {};
TEST_P(ObservationMistakes, FailWithTheirCause) {
    const Mistake& m = GetParam();
    FieldRun run(m.site);
    if (m.level) {
        run.level();
    } else {
        // Not levelled, and the compensator switched off so that it does not hide the tilt.
        run.step("tap LevellingTaskBtn\ntap CompKey\ntap BackBtn");
    }
    run.step("tap " + std::string(m.level ? "TasksBtn\ntap " : "") + "ObservationTaskBtn");
    Json s = run.step(m.script + "tap DoneKey");
    ASSERT_TRUE(s["grade"].is_object());
    EXPECT_FALSE(s["grade"]["passed"]);
    EXPECT_EQ(FieldRun::causeOf(s).rfind(m.causeStart, 0), 0u) << FieldRun::causeOf(s);
    for (const Json& c : s["grade"]["criteria"]) {
        if (c["name"] == m.failed) {
            EXPECT_FALSE(c["passed"]) << c.dump();
        }
    }
    EXPECT_EQ(s["objects"]["CauseText"]["text"].get<std::string>().rfind("Likely cause: ", 0), 0u);
}
INSTANTIATE_TEST_SUITE_P(Observation, ObservationMistakes, ::testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldPractice, ResectionFromThreeKnownPoints) {
    FieldRun run(42);
    run.level();
    run.task("ResectionTaskBtn");
    // The station is what is sought: STN does not enter it.
    Json s = run.step(std::string("tap StnKey\ntap IhKey\ntap ThKey\n") + kSightAndBook + "tap NextKey\n" +
                      kSightAndBook + "tap NextKey\n" + kSightAndBook + "tap DoneKey");
    EXPECT_FALSE(s["instrument"]["stationEntered"]);
    EXPECT_TRUE(s["grade"]["passed"]) << s["grade"].dump();
    ASSERT_EQ(s["grade"]["criteria"].size(), 3u);
    EXPECT_EQ(s["grade"]["criteria"][2]["name"], "residuals");
    // With one point only there is no solution.
    run.task("ResectionTaskBtn");
    s = run.step(std::string("tap IhKey\ntap ThKey\n") + kSightAndBook + "tap DoneKey");
    EXPECT_FALSE(s["grade"]["passed"]);
    EXPECT_EQ(FieldRun::causeOf(s), "fewer than two known points were recorded: record at least two");
}

TEST(FieldPractice, TwoFaceCheckFindsCollimationAndIndex) {
    FieldRun run(42);
    run.level();
    Json s = run.task("TwoFaceTaskBtn");
    EXPECT_NE(s["site"]["errors"]["collimation"].get<double>(), 0.0);
    EXPECT_NE(s["site"]["errors"]["verticalIndex"].get<double>(), 0.0);
    s = run.step(std::string(kSightAndBook) + "tap FaceKey\n" + kSightAndBook + "tap DoneKey");
    EXPECT_TRUE(s["grade"]["passed"]) << s["grade"].dump();
    for (const Json& c : s["grade"]["criteria"]) EXPECT_LE(std::fabs(c["value"].get<double>()), 1.0) << c.dump();
    // One face only cannot give them.
    run.task("TwoFaceTaskBtn");
    s = run.step(std::string(kSightAndBook) + "tap DoneKey");
    EXPECT_FALSE(s["grade"]["passed"]);
    EXPECT_EQ(FieldRun::causeOf(s), "only one face was recorded: press FACE, sight the point again and record it");
}

TEST(FieldPractice, SettingOutWalksThePoleOntoThePoint) {
    FieldRun run(42);
    run.level();
    run.task("SettingOutTaskBtn");
    Json s = run.step(std::string(kSetUp) + kOrient + "tap NextKey\ntap AimKey\ntap AtrKey\ntap MeasKey");
    EXPECT_EQ(s["site"]["pole"]["name"], "pole");
    // As the instrument person calls it: so far right, so far away; in centimetres at the end.
    for (int round = 0; round < 4; ++round) {
        const Json& d = s["instrument"]["setOut"];
        ASSERT_FALSE(d["dHD"].is_null()) << s["objects"]["StatusText"].dump();
        double hd = s["instrument"]["SD"].get<double>();
        double across = survey::toRadians(d["dHA"].get<double>()) * hd;
        double along = d["dHD"].get<double>();
        std::string script = "tap FineKey\ntap FineKey\n";  // centimetre steps
        for (int k = 0; k < std::lround(std::fabs(across) * 100); ++k)
            script += across > 0 ? "tap PoleRightKey\n" : "tap PoleLeftKey\n";
        for (int k = 0; k < std::lround(std::fabs(along) * 100); ++k)
            script += along > 0 ? "tap PoleAwayKey\n" : "tap PoleNearerKey\n";
        s = run.step(script + "tap FineKey\ntap AimKey\ntap AtrKey\ntap MeasKey");
    }
    s = run.step("tap RecKey\ntap DoneKey");
    EXPECT_TRUE(s["grade"]["passed"]) << s["grade"].dump();
    EXPECT_LE(s["grade"]["criteria"][0]["value"].get<double>(), 10.0);
}

TEST(FieldPractice, TheDisplayFollowsTheAlidadeAndTelescopeAsTheyAreTurned) {
    FieldRun run(42);
    run.level();
    Json before = run.step("tap TasksBtn\ntap TwoFaceTaskBtn\ntap AimKey\ntap AtrKey\ntap MeasKey");
    ASSERT_FALSE(before["instrument"]["SD"].is_null());
    // Whatever turns the parts (here the test, as a screw's behaviour would): 10 degrees
    // clockwise seen from above, and the telescope raised by 2 degrees.
    Engine& engine = run.app.engine();
    Object& alidade = *engine.scene()->find("UpperBody");
    Object& telescope = *engine.scene()->find("telescope");
    alidade.transform.localRotation = angleAxis(-10.0f, kAxisY) * alidade.transform.localRotation;
    telescope.transform.localRotation = angleAxis(2.0f, kAxisZ) * telescope.transform.localRotation;
    Json after = run.step("frames 1");
    EXPECT_NEAR(
        survey::signedDegrees(after["instrument"]["HAR"].get<double>() - before["instrument"]["HAR"].get<double>()),
        10.0, 1.0 / 3600);
    EXPECT_NEAR(after["instrument"]["ZA"].get<double>() - before["instrument"]["ZA"].get<double>(), -2.0, 1.0 / 3600);
    // Off the prism now: MEAS finds no signal.
    after = run.step("tap MeasKey");
    EXPECT_TRUE(after["instrument"]["signalLost"]);
    EXPECT_TRUE(after["instrument"]["SD"].is_null());
    EXPECT_EQ(after["objects"]["StatusText"]["text"], "SIGNAL LOST");
}

TEST(FieldPractice, ADragThatStartsOnThePoleCarriesItAndOneElsewhereTurnsTheInstrument) {
    FieldRun run(42);
    run.level();
    run.task("SettingOutTaskBtn");
    Json before = run.step(std::string(kSetUp) + kOrient + "tap NextKey\ntap AimKey\nframes 1");
    Engine& engine = run.app.engine();
    Object& pole = *engine.scene()->find("Pole");
    Camera& camera = *engine.scene()->find("MainCamera")->get<Camera>();
    Vec2 screen{static_cast<float>(engine.screen().width()), static_cast<float>(engine.screen().height())};
    std::optional<Vec2> at = camera.worldToScreen(pole.transform.localPosition + Vec3(0, 1.0f, 0), screen);
    ASSERT_TRUE(at);
    char touch[64];
    std::snprintf(touch, sizeof touch, "touch %d %d\n", static_cast<int>(at->x), static_cast<int>(at->y));
    Json after = run.step(std::string(touch) + "drag 3 0 10\nrelease");
    EXPECT_NE(after["site"]["pole"]["E"], before["site"]["pole"]["E"]);
    EXPECT_EQ(after["instrument"]["HAR"], before["instrument"]["HAR"]);
    // Away from the pole the same drag turns the alidade.
    Json turned = run.step("touch 60 800\ndrag 3 0 10\nrelease");
    EXPECT_EQ(turned["site"]["pole"]["E"], after["site"]["pole"]["E"]);
    EXPECT_NE(turned["instrument"]["HAR"], after["instrument"]["HAR"]);
}

}  // namespace
}  // namespace survexa
