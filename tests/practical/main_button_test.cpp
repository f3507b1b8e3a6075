// The main button's sequences of the five exercises, press by press, with the panel closed
// between presses the way the exercise controllers close it.
#include <gtest/gtest.h>

#include "handling/rotate_something.h"
#include "practical/button_clicks.h"
#include "practical_support.h"

namespace survexa::testing {
namespace {

// One press: the label it leaves, the triggers it fires on the prism pole, the instrument and
// the scene camera, and what the scene looks like after it.
struct Press {
    const char* label;
    Json staff, station, camera;
    double depth;
    bool mainShown;
    bool panel;     // instrument panel opened in landscape-left
    bool sighting;  // a target sighting was started
};

const Json kNone = Json::array();

void pressAll(const char* exerciseButton, const std::vector<Press>& presses) {
    ExerciseRun run(exerciseButton);
    run.skipIntroduction();
    run.state();  // clears what the start fired
    auto& guide = *run.object("Guidance").get<ButtonClicksTS>();
    for (size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        SCOPED_TRACE("press " + std::to_string(i + 1) + " (" + p.label + ")");
        RoutineHandle before = guide.sighting();
        Json s = run.state("tap MainBtn");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        EXPECT_EQ(text(s, "MainBtnText"), p.label);
        EXPECT_EQ(triggers(s, "Staff"), p.staff);
        EXPECT_EQ(triggers(s, "TotalStation"), p.station);
        EXPECT_EQ(triggers(s, "CameraAnimator"), p.camera);
        EXPECT_EQ(obj(s, "ViewPortCamera")["depth"].get<double>(), p.depth);
        EXPECT_EQ(shown(s, "MainBtn"), p.mainShown);
        EXPECT_EQ(shown(s, "TSCanvas"), p.panel);
        EXPECT_EQ(s["orientation"], p.panel ? "landscape-left" : "portrait");
        EXPECT_EQ(guide.sighting() != before, p.sighting);
        if (p.sighting) {
            EXPECT_TRUE(shown(s, "SkipSightinfBtn"));
        }
        // Between presses: the panel is closed by the exercise, a sight is skipped.
        if (p.panel) run.closePanel();
        if (!p.mainShown) run.state("tap SkipSightinfBtn");
    }
}

// The tables of presses keep one press a line.
// clang-format off
TEST(MainButton, ObservationSequenceAndPressesPastTheEnd) {
    pressAll("ObservationBtn", {
        {"ROTATE TS", {"ObservationStaff"}, kNone, kNone, -1, true, false, false},
        {"TAKE SIGHT", kNone, {"ObservationRotate"}, {"CameraOBS"}, -1, true, false, false},
        {"TS PANEL", kNone, kNone, kNone, 2, false, false, true},
        {"TS PANEL", kNone, kNone, kNone, -1, true, true, false},
        // Further presses open the panel again, with the telescope view behind.
        {"TS PANEL", kNone, kNone, kNone, -1, true, true, false},
    });
}

TEST(MainButton, ResectionSequenceAndPressesPastTheEnd) {
    pressAll("ResectionBtn", {
        {"MOVE PRISM", kNone, kNone, kNone, -1, true, true, false},
        {"ROTATE TS", {"ObservationStaff"}, kNone, kNone, -1, true, false, false},
        {"TAKE SIGHT", kNone, {"ObservationRotate"}, {"CameraOBS"}, -1, true, false, false},
        {"TS PANEL", kNone, kNone, kNone, 2, false, false, true},
        {"MOVE PRISM", kNone, kNone, kNone, -1, true, true, false},
        {"ROTATE TS", {"ObservationStaffTwo"}, kNone, kNone, -1, true, false, false},
        {"TAKE SIGHT", kNone, {"ResectionRotate"}, {"CameraRes"}, -1, true, false, false},
        // The second sight leaves the main button in view.
        {"TS PANEL", kNone, kNone, kNone, 2, true, false, true},
        {"TS PANEL", kNone, kNone, kNone, -1, true, true, false},
        {"TS PANEL", kNone, kNone, kNone, -1, true, false, false},
        {"TS PANEL", kNone, kNone, kNone, -1, true, false, false},
    });
}

TEST(MainButton, SettingOutSequenceAndPressesPastTheEnd) {
    pressAll("SettingOutBtn", {
        {"ROTATE TS", kNone, kNone, kNone, -1, true, true, false},
        {"MOVE PRISM", kNone, {"ObservationRotate"}, {"CameraOBS"}, -1, true, false, false},
        {"TAKE SIGHT", {"ObservationStaff"}, kNone, kNone, -1, true, false, false},
        {"TS PANEL", kNone, kNone, kNone, 2, false, false, true},
        {"MOVE PRISM", kNone, kNone, kNone, -1, true, true, false},
        {"TAKE SIGHT", {"LastStaffMove"}, kNone, kNone, -1, true, false, false},
        {"TS PANEL", kNone, kNone, kNone, 2, true, false, true},
        {"TS PANEL", kNone, kNone, kNone, -1, true, true, false},
        {"TS PANEL", kNone, kNone, kNone, -1, true, false, false},
    });
}

TEST(MainButton, StationOrientationAndTiltOnlyOpenThePanel) {
    for (const char* exercise : {"StationOrientationBtn", "TiltBtn"}) {
        SCOPED_TRACE(exercise);
        pressAll(exercise, {
            {"TS PANEL", kNone, kNone, kNone, -1, true, true, false},
            {"TS PANEL", kNone, kNone, kNone, -1, true, true, false},
        });
    }
}
// clang-format on

TEST(MainButton, TriggersPlayTheirClips) {
    ExerciseRun run("ObservationBtn");
    run.skipIntroduction();
    const Vec3 prism = run.object("Staff").transform.localPosition;
    const Quat alidade = run.object("UpperBody").transform.localRotation;
    const Vec3 camera = run.object("MainCamera").transform.localPosition;
    run.app.run("tap MainBtn\nwait 3\ntap MainBtn\nwait 3");
    EXPECT_GT(glm::length(run.object("Staff").transform.localPosition - prism), 1.0f);
    EXPECT_GT(glm::angle(run.object("UpperBody").transform.localRotation * glm::inverse(alidade)), 0.1f);
    EXPECT_GT(glm::length(run.object("MainCamera").transform.localPosition - camera), 0.5f);
}

// The second prism move of resection and the last one of setting out put the staff seen through
// the telescope off the crosshair again, so that the next sight has to be taken afresh.
TEST(MainButton, LaterPrismMovesPutTheStaffOffTheCrosshair) {
    const std::pair<const char*, int> cases[] = {{"ResectionBtn", 6}, {"SettingOutBtn", 6}};
    for (auto [exercise, presses] : cases) {
        SCOPED_TRACE(exercise);
        ExerciseRun run(exercise);
        run.skipIntroduction();
        Object& staff = run.object("TSstaff");
        for (int i = 1; i <= presses; ++i) {
            staff.transform.localPosition = {20.0f, -52.935f, -2.38f};  // as a finished sight leaves it
            ASSERT_TRUE(run.app.run("tap MainBtn"));
            if (run.object("TSCanvas").activeSelf()) run.closePanel();
            if (!run.object("MainBtn").activeSelf()) run.app.run("tap SkipSightinfBtn");
        }
        EXPECT_FALSE(horizontallyCentred(staff));
        EXPECT_FALSE(verticallyCentred(staff));
    }
}

// changeOrientation and the second listener of the main button, by exercise.
struct OpenCase {
    const char* button;
    bool byChangeOrientation;
    bool byMainButtonController;
};

TEST(MainButton, PanelOpenersByExercise) {
    const OpenCase cases[] = {
        {"StationOrientationBtn", true, true}, {"ObservationBtn", true, false}, {"ResectionBtn", true, false},
        {"SettingOutBtn", true, false},        {"TiltBtn", false, false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.button);
        Json s = ExerciseRun(c.button).state("call Guidance changeOrientation");
        EXPECT_EQ(shown(s, "TSCanvas"), c.byChangeOrientation);
        EXPECT_EQ(s["orientation"], c.byChangeOrientation ? "landscape-left" : "portrait");
        s = ExerciseRun(c.button).state("call MainBtn OnMainButtonClicked");
        EXPECT_EQ(shown(s, "TSCanvas"), c.byMainButtonController);
        EXPECT_EQ(s["orientation"], c.byMainButtonController ? "landscape-left" : "portrait");
    }
}

}  // namespace
}  // namespace survexa::testing
