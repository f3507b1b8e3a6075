// Launching an exercise from the menu, the finish on the instrument, the back key, the one
// selection object, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/ui.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::App;
using testing::Json;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

// Drives the app with short scripts of taps, frames and back presses, then reads the outcome from
// a JSON snapshot. Most tests hold an App in the test process, where each further script carries
// on from the state the last one left; the Program tests run the executable and look at its exit
// code, error text and dumps. The onboarding panel covers the menu's buttons, so scripts tap
// OnboardingBtn first, again after each return to the menu. Tests that store preferences do so in
// a temporary directory of their own. A Launch row ties a menu button to what the practical scene
// must then show.
struct Launch {
    const char* button;
    const char* flag;
    const char* heading;
    const char* paragraphOne;
    const char* paragraphTwo;
    const char* mainLabel;
    const char* controller;
};
// Names the row by its button in failure messages.
void PrintTo(const Launch& c, std::ostream* os) { *os << c.button; }

// The texts are compared character for character with what the scene shows, so spelling, missing
// spaces and the leading space in one second paragraph are all part of the expected value.
// Correcting a text here alone makes its test fail.
const Launch kLaunches[] = {
    {"StationOrientationBtn", "StationOrientation", "STATION ORIENTATION",
     "This is used to set the coordinates of the Total Station to known values(for eg. 0,0,0)",
     "We use this when we dont have any temp bench marks to perform resection.", "TS PANEL",
     "StationOrientationController"},
    {"ObservationBtn", "Observation", "OBSERVATION",
     "Now that we know where out Total Staion is we can use it to find the coordinates of any point on the site.",
     "This is done with the help of a function named \u201cObservation\u201d", "MOVE PRISM", "ObservationController"},
    {"ResectionBtn", "Resection", "RESECTION",
     "Just like Plane Table we can use two or three known points to find out the coordinates of our total station.",
     "Resection and Station Orientation are the two functions that you will use to find out the coordinates of our "
     "instrument station.",
     "TS PANEL", "ResectionController"},
    {"SettingOutBtn", "SettingOut", "SETTING OUT",
     "Setting Out is used when you already have the coordinates from your cad drawings and you want to find their "
     "actual location on the site.",
     " It is one of the main four functions of a total station that every engineer must know along with Station "
     "Orientation, Observation and Resection.",
     "TS PANEL", "SettingOutController"},
    {"TiltBtn", "Tilt", "TILT",
     "Before we do anything we must first ensure that our station is levelled perfectly.Total Station measures "
     "distances electronically",
     "So an Unlevelled instrument can give inaccurate results.That is why we use Tilt function to accuratly level our "
     "instrument.",
     "TS PANEL", "TiltController"},
};

// Lists all the controllers named in the table above, so that the test can check that the four not
// chosen are off as well as that the chosen one is on.
const char* kControllers[] = {"StationOrientationController", "ObservationController", "ResectionController",
                              "SettingOutController", "TiltController"};

class LaunchTest : public ::testing::TestWithParam<Launch> {};

TEST_P(LaunchTest, DressesThePracticalSceneForTheExercise) {
    const Launch& l = GetParam();
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state(std::string("tap OnboardingBtn\ntap ") + l.button + "\nframes 1");
    // A script error comes back as a key in the snapshot; stopping on it shows the cause instead
    // of a string of missing fields.
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(s["scene"], "PracticalSceneTS");
    // Each flag must be true exactly when it is the row's own, so a flag left on from elsewhere
    // fails too.
    for (auto& [flag, value] : s["selection"].items()) EXPECT_EQ(value, flag == l.flag) << flag;
    const Json& o = s["objects"];
    EXPECT_EQ(o["HeadingTxt"]["text"], l.heading);
    EXPECT_EQ(o["HeadingTxtImage"]["text"], l.heading);
    EXPECT_EQ(o["BodyTxtOne"]["text"], l.paragraphOne);
    EXPECT_EQ(o["BodyTxtTwo"]["text"], l.paragraphTwo);
    // This object holds both paragraphs joined with nothing between them.
    EXPECT_EQ(o["BodyOneTxtImage"]["text"], std::string(l.paragraphOne) + l.paragraphTwo);
    EXPECT_EQ(o["MainBtnText"]["text"], l.mainLabel);
    for (const char* c : kControllers) EXPECT_EQ(o[c]["active"], std::string(c) == l.controller) << c;
    // The scene opens on the information canvas, with the other two hidden.
    EXPECT_TRUE(o["InfoCanvas"]["visible"]);
    EXPECT_FALSE(o["Canvas"]["visible"]);
    EXPECT_FALSE(o["TSCanvas"]["visible"]);
    // The menu's welcome, then the exercise button's click; the practical scene adds none.
    EXPECT_EQ(s["sounds"], Json::array({"welcome", "button"}));
}

// The flag becomes the end of the test's name, as in LaunchTest's case ending in /Tilt. GoogleTest
// needs such names to be unique and made of letters, digits or underscores, which the flags are.
INSTANTIATE_TEST_SUITE_P(Exercises, LaunchTest, ::testing::ValuesIn(kLaunches),
                         [](const auto& info) { return std::string(info.param.flag); });

// A menu button held down: the snapshot shows its tint halfway to the pressed colour after
// three of the six frames of its fade, and back at its normal colour once let go.
TEST(Snapshot, ShowsAHeldButtonsTintAsFarAsItsFade) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    ASSERT_TRUE(app.run("tap OnboardingBtn\nwait 1\n"));
    Object& button = *app.engine().find("ObservationBtn");
    const ColorBlock block = button.get<Button>()->colors;
    // The frame counts below rest on this value: 0.1 seconds is six frames at sixty a second.
    // Checking it first makes a changed fade fail here and not as a puzzling tint.
    ASSERT_FLOAT_EQ(block.fadeDuration, 0.1f);
    const Vec2 at = app.engine().ui().screenRect(button).center();
    auto tint = [](const Json& s) { return s["objects"]["ObservationBtn"]["tint"]; };
    // Gives the expected shown value of one channel: the colour times the multiplier, capped at 1,
    // so 0.8 with a multiplier of 2 gives 1. Indexing from r needs the four channels to be
    // adjacent floats in Color.
    auto channel = [&](const Color& c, int i) { return std::min((&c.r)[i] * block.colorMultiplier, 1.0f); };

    // The touch takes a frame itself, so two more bring the fade to three of six, which is why the
    // average of the two colours is expected.
    Json held = app.state("touch " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 2");
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(tint(held)[i].get<float>(), (channel(block.normalColor, i) + channel(block.pressedColor, i)) / 2,
                    1e-4f)
            << "channel " << i;
    // Let go off the button, which is then not clicked.
    Json released = app.state("drag 0 -400 1\nrelease\nframes 6");
    // Still being on the menu shows that the release did not launch the exercise.
    EXPECT_EQ(released["scene"], "StartSceneTS");
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(tint(released)[i].get<float>(), channel(block.normalColor, i), 1e-4f);
}

TEST(Finish, StoredFinishDressesBodyAndTelescope) {
    struct Case {
        const char* prefs;
        const char* material;
    };
    // The second row has two finishes active, and Silver must win over Gold although Gold is
    // written last. The final row has nothing stored and keeps the plain body.
    const Case cases[] = {
        {R"({"GoldAL": "ACTIVE", "SilverAL": "INACTIVE"})", "Gold"},
        {R"({"SilverAL": "ACTIVE", "GoldAL": "ACTIVE"})", "Silver"},
        {R"({"PlatinumAL": "ACTIVE"})", "Platinum"},
        {"{}", "Body"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The file has to exist before the App is made, since that is when the path is handed
        // over.
        writeFile(dir.file("prefs.json"), c.prefs);
        App app(dir.file("prefs.json"));
        // The menu's instrument, the finish screen's and the practical scene's all wear it.
        for (const char* script : {"", "tap OnboardingBtn\ntap FinishesBtn\nframes 1",
                                   "back\nframes 1\ntap OnboardingBtn\ntap TiltBtn\nframes 1"}) {
            // The three scripts run in turn on the same App: the empty one takes the menu as it
            // starts, the next goes to the finish screen, and the last must go back from there
            // before it can launch an exercise.
            Json s = app.state(script);
            ASSERT_FALSE(s.contains("error")) << s["error"];
            EXPECT_EQ(s["objects"]["todBody"]["material"], c.material) << c.prefs << " in " << s["scene"];
            EXPECT_EQ(s["objects"]["telescope"]["material"], c.material) << c.prefs << " in " << s["scene"];
        }
    }
}

// The three finishes are metals that tell apart: their colours differ clearly from each other and
// from the plain body.
TEST(Finish, TheThreeMetalsTellApart) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state("tap OnboardingBtn\ntap TiltBtn\nframes 1");
    const char* names[] = {"Silver", "Gold", "Platinum", "Body"};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const Json& a = s["materials"][names[i]];
            const Json& b = s["materials"][names[j]];
            float distance = 0;
            // Adds up the differences of the first three channels and leaves out the fourth. A
            // difference of 0.1 in each gives 0.3 and passes; 0.05 in each gives 0.15 and does
            // not.
            for (int k = 0; k < 3; ++k) distance += std::abs(a[k].get<float>() - b[k].get<float>());
            EXPECT_GT(distance, 0.25f) << names[i] << " and " << names[j];
        }
}

TEST(BackKey, ReturnsToTheMenuInPortraitWithoutQuittingOnTheSamePress) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    // Turned to landscape beforehand, so that portrait at the end can only come from a change made
    // during the run.
    app.engine().screen().setOrientation(Orientation::LandscapeLeft);
    // A press of ten frames: the first frame returns to the menu, the rest must not quit.
    Json s = app.state("tap OnboardingBtn\ntap ResectionBtn\nframes 2\nback 10\nframes 2");
    EXPECT_EQ(s["scene"], "StartSceneTS");
    EXPECT_EQ(s["orientation"], "portrait");
    EXPECT_FALSE(s["quit"]);
    // A new press, now on the menu, is what quits; this also shows that the long press did not
    // leave the key dead.
    app.run("back 1");
    EXPECT_TRUE(app.engine().application().quitRequested());
}

// The false passed to App makes it report the desktop platform. Back is pressed on the menu, where
// it could quit, and in the practical scene, where it could return, and must do neither.
TEST(BackKey, DoesNothingOffAndroid) {
    TempDir dir;
    App app(dir.file("prefs.json"), false);
    Json s = app.state("back 3\ntap OnboardingBtn\ntap ObservationBtn\nback 3\nframes 1");
    EXPECT_EQ(s["scene"], "PracticalSceneTS");
    EXPECT_FALSE(s["quit"]);
    EXPECT_EQ(s["platform"], "desktop");
}

TEST(Selection, OneObjectSurvivesAndHoldsTheLastLaunch) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    // Three round trips with a different exercise each time: every return to the menu is a chance
    // for a second selection object to appear or for an old flag to stay set.
    Json s = app.state(
        "tap OnboardingBtn\ntap ObservationBtn\nframes 1\nback\nframes 1\n"
        "tap OnboardingBtn\ntap TiltBtn\nframes 1\nback\nframes 1\n"
        "tap OnboardingBtn\ntap StationOrientationBtn\nframes 1\nback\nframes 1");
    EXPECT_EQ(s["scene"], "StartSceneTS");
    EXPECT_EQ(s["selectionObjects"], 1);
    EXPECT_TRUE(s["selection"]["StationOrientation"]);
    EXPECT_FALSE(s["selection"]["Tilt"]);
    // The parts and finishes screens are opened from the same menu but are not exercises, so the
    // last launch must remain selected.
    s = app.state(
        "tap OnboardingBtn\ntap PartsBtn\nframes 1\nback\nframes 1\ntap OnboardingBtn\ntap FinishesBtn\nframes 1");
    EXPECT_EQ(s["scene"], "FinishSceneTS");
    EXPECT_EQ(s["selectionObjects"], 1);
    EXPECT_TRUE(s["selection"]["StationOrientation"]);
    for (const char* flag : {"Observation", "Resection", "SettingOut", "Tilt"}) EXPECT_FALSE(s["selection"][flag]);
}

TEST(Program, LaunchesFromAScript) {
    TempDir dir;
    std::string prefs = dir.file("prefs.json");
    // The snapshot comes from the dump command, so a single dump must give exactly one.
    auto r = runProgram({"--headless", "--prefs", prefs}, "tap OnboardingBtn\ntap ObservationBtn\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto snapshots = r.snapshots();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["scene"], "PracticalSceneTS");
    EXPECT_EQ(snapshots[0]["objects"]["MainBtnText"]["text"], "MOVE PRISM");
    EXPECT_TRUE(snapshots[0]["objects"]["ObservationController"]["active"]);
}

// Each case is a bad script or a bad argument, with a piece of text the error must contain.
TEST(Program, BadInputEndsWithCodeTwoAndLeavesThePreferencesAlone) {
    struct Case {
        std::vector<std::string> args;
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {{}, "frames 1\njump 3\n", "line 2"},
        {{}, "frames 1\n\ntap NoSuchThing\n", "line 3"},
        {{}, "tap ObservationBtn\n", "line 1"},  // covered by the onboarding panel
        {{}, "tap InfoCloseBtn\n", "line 1"},    // hidden
        {{}, "frames many\n", "line 1"},
        {{"--frobnicate"}, "", "--frobnicate"},
        {{"--platform", "ios"}, "", "--platform"},
        {{"--samples", "3"}, "", "--samples"},
        // A script that cannot be read is named with its control characters written out.
        {{"--script", "/nonexistent/\x1b[2Jscript"},
         "",
         "survexa: cannot read the script /nonexistent/\\x1b[2Jscript ("},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::string prefs = dir.file("prefs.json");
        // Valid preferences in a known layout, compared byte for byte afterwards, so even
        // rewriting the same values in another format would fail.
        const std::string before = "{\n  \"IsFirst\": 1\n}\n";
        writeFile(prefs, before);
        std::vector<std::string> args{"--headless", "--prefs", prefs};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runProgram(args, c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // One newline in the whole error output means that the message is a single, finished line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(readFile(prefs), before) << c.script;
    }
}

TEST(Program, GarbagePreferencesAreKeptAsideAndTheAppStartsFresh) {
    TempDir dir;
    std::string prefs = dir.file("prefs.json");
    writeFile(prefs, "\x01garbage{{");
    auto r = runProgram({"--headless", "--prefs", prefs}, "tap OnboardingBtn\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("warning"), std::string::npos);
    // The name of the kept copy is not assumed: any file in the directory holding the original
    // bytes will do.
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        kept |= readFile(e.path().string()) == "\x01garbage{{";
    EXPECT_TRUE(kept);
    // at() throws when no snapshot came back, which fails the test cleanly where plain indexing
    // might not.
    EXPECT_EQ(r.snapshots().at(0)["scene"], "StartSceneTS");
}

// A build with the renderer runs offscreen (and with nothing to do says so); one without it
// refuses the mode with one line.
TEST(Program, WindowModesNeedARenderer) {
    // Neither a script nor a demo is given, so a build that can render has nothing to run.
    auto r = runProgram({"--offscreen", "--prefs", "/nonexistent/prefs.json"});
#ifdef SURVEXA_HAS_RENDERER
    // Having nothing to do is not an error: the code is 0 although a line is written to the error
    // stream.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "survexa: an offscreen run needs --script or --demo; nothing more to do\n");
#else
    // The same code as for a bad argument, since this build cannot honour the mode asked for.
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err, "survexa: this build has no renderer; use --headless\n");
#endif
}

}  // namespace
}  // namespace survexa
