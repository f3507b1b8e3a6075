// The onboarding panel of the menu and the two-page introduction panel of the parts scene.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace survexa {
namespace {

using namespace survexa::testing;

constexpr const char* kReturning = R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0, "SECONDTIMEOPENING": 0})";

// The menu once the onboarding panel has gone: its panels shown with both entrance bools set,
// or hidden with none.
void expectMenuPanels(const Json& o, bool shown) {
    EXPECT_FALSE(o["OnboardingPanel"]["visible"]);
    EXPECT_EQ(o["BPanel"]["visible"], shown);
    EXPECT_EQ(o["AL"]["visible"], shown);
    EXPECT_EQ(o["backPanel"]["bools"], shown ? Json({{"trigon", true}}) : Json::object());
    EXPECT_EQ(o["AutoLevel"]["bools"], shown ? Json({{"alstart", true}}) : Json::object());
}

TEST(Onboarding, ButtonBringsTheMenuBackOnAReturningVisit) {
    TempDir dir;
    writeFile(dir.file("prefs.json"), kReturning);
    App app(dir.file("prefs.json"));
    Json s = app.state("tap OnboardingBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    const Json& o = s["objects"];
    expectMenuPanels(o, true);
    // The exercise buttons take taps at once, while the card slides in.
    s = app.state("tap TiltBtn\nframes 1");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(s["scene"], "PracticalSceneTS");
}

// On the first opening the entrances have played under the panel by the time it is dismissed;
// they play again where the learner sees them, and the bools stay set.
TEST(Onboarding, FirstOpeningEntrancesPlayAgainWhenThePanelGoes) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state("wait 1.5");
    EXPECT_EQ(s["objects"]["backPanel"]["position"][1], 0.0);
    EXPECT_EQ(s["objects"]["AutoLevel"]["position"][1], 0.0);
    s = app.state("tap OnboardingBtn");
    EXPECT_LT(s["objects"]["backPanel"]["position"][1].get<double>(), 0.0);
    EXPECT_LT(s["objects"]["AutoLevel"]["position"][1].get<double>(), 0.0);
    EXPECT_EQ(s["objects"]["backPanel"]["bools"], Json({{"trigon", true}}));
    EXPECT_EQ(s["objects"]["AutoLevel"]["bools"], Json({{"alstart", true}}));
    s = app.state("wait 1.5");
    EXPECT_EQ(s["objects"]["backPanel"]["position"][1], 0.0);
    EXPECT_EQ(s["objects"]["AutoLevel"]["position"][1], 0.0);
}

// The panel's own close operation hides the panel and nothing else.
TEST(Onboarding, CloseOperationLeavesTheMenuPanelsHidden) {
    TempDir dir;
    writeFile(dir.file("prefs.json"), kReturning);
    App app(dir.file("prefs.json"));
    Json s = app.state("call MenuController closeOnboardingLayout");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    const Json& o = s["objects"];
    expectMenuPanels(o, false);
}

// The close control never leaves an empty menu: on a returning visit it brings the panels in
// with their entrances, as the onboarding button does; on the first visit they are already there.
TEST(Onboarding, CloseButtonLeavesTheMenuUsableOnEveryVisit) {
    struct Case {
        const char* visit;
        const char* prefs;
    } cases[] = {{"first", "{}"}, {"second", R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0})"}, {"later", kReturning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visit);
        TempDir dir;
        writeFile(dir.file("prefs.json"), c.prefs);
        App app(dir.file("prefs.json"));
        Json s = app.state("tap OnboardingCloseBtn");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        expectMenuPanels(s["objects"], true);
        s = app.state("wait 1");
        EXPECT_EQ(s["objects"]["backPanel"]["position"][1], 0.0);
    }
}

// A returning learner who closes the welcome reaches every exercise, the parts and the
// finishes, and comes back to the same choice.
TEST(Onboarding, AfterClosingTheWelcomeEveryMenuButtonLeadsOn) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"StationOrientationBtn", "PracticalSceneTS"},
                 {"ObservationBtn", "PracticalSceneTS"},
                 {"ResectionBtn", "PracticalSceneTS"},
                 {"SettingOutBtn", "PracticalSceneTS"},
                 {"TiltBtn", "PracticalSceneTS"},
                 {"PartsBtn", "PartsTS"},
                 {"FinishesBtn", "FinishSceneTS"}};
    TempDir dir;
    writeFile(dir.file("prefs.json"), kReturning);
    App app(dir.file("prefs.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Json s = app.state(std::string("tap OnboardingCloseBtn\ntap ") + c.button + "\nframes 1");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        EXPECT_EQ(s["scene"], c.scene);
        s = app.state("back\nframes 2");
        ASSERT_EQ(s["scene"], "StartSceneTS");
        EXPECT_TRUE(s["objects"]["OnboardingPanel"]["visible"]);
    }
    // The back key on the menu itself, once the welcome is closed, quits the app.
    ASSERT_TRUE(app.run("tap OnboardingCloseBtn\nback\nframes 1"));
    EXPECT_TRUE(app.session().quit());
}

// No scene event starts it; a script can, by name.
TEST(Onboarding, EntryRoutineShowsThePanelForThreeSecondsThenTheMenu) {
    TempDir dir;
    writeFile(dir.file("prefs.json"), kReturning);
    App app(dir.file("prefs.json"));
    Json s = app.state("call MenuController closeOnboardingLayout\ncall MenuController OnBoardingEntry\nwait 2.9");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_TRUE(s["objects"]["OnboardingPanel"]["visible"]);
    EXPECT_FALSE(s["objects"]["BPanel"]["visible"]);
    s = app.state("wait 0.2");
    const Json& o = s["objects"];
    expectMenuPanels(o, true);
}

// The menu counts the opening before the onboarding panel picks its picture, so the second
// picture shows from the second opening on.
TEST(Onboarding, PictureByOpening) {
    struct Case {
        const char* prefs;
        const char* picture;
    } cases[] = {
        {"{}", "onboarding_welcome"},                                          // first opening
        {R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0})", "onboarding_returning"},  // second
        {kReturning, "onboarding_returning"},                                  // third and later
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("prefs.json"), c.prefs);
        App app(dir.file("prefs.json"));
        EXPECT_EQ(app.state()["objects"]["InfoImage"]["picture"], c.picture) << c.prefs;
    }
}

TEST(Onboarding, SecondOpeningAfterAnExerciseShowsTheSecondPicture) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    EXPECT_EQ(app.state()["objects"]["InfoImage"]["picture"], "onboarding_welcome");
    Json s = app.state("tap OnboardingBtn\ntap ResectionBtn\nframes 2\nback\nframes 1");
    ASSERT_EQ(s["scene"], "StartSceneTS");
    EXPECT_EQ(s["objects"]["InfoImage"]["picture"], "onboarding_returning");
}

// The menu entered again takes a tap in its very first frame, whatever way it was entered: the
// duplicate of the kept controller that the new menu destroys must not cancel the press.
TEST(Onboarding, TheFirstFrameOfAMenuEnteredAgainTakesATap) {
    const std::pair<const char*, const char*> ways[] = {
        {"tap PartsBtn\nframes 1", "tap BackBtn"},
        {"tap ResectionBtn\nframes 2", "back"},
    };
    for (auto [into, out] : ways) {
        SCOPED_TRACE(out);
        TempDir dir;
        App app(dir.file("prefs.json"));
        ASSERT_TRUE(app.run(std::string("tap OnboardingBtn\n") + into));
        Json s = app.state(std::string(out) + "\ntap OnboardingBtn\nframes 1");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        ASSERT_EQ(s["scene"], "StartSceneTS");
        EXPECT_FALSE(s["objects"]["OnboardingPanel"]["visible"]);
        EXPECT_TRUE(s["objects"]["BPanel"]["visible"]);
    }
}

TEST(Onboarding, SettingOutLabelIsSetWhenTheMenuStarts) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    EXPECT_EQ(app.state()["objects"]["SOText"]["text"], "SETTING OUT");
}

constexpr const char* kUseText =
    "A Total Station is an all purpose surveying tool,it is a powerful instrument which can be used to do the job of  "
    "an autolevel, a theodolite and many other surveying instruments";
constexpr const char* kPartsText = "To fully master a TOTALSTATION we must first learn to use different parts of it.";

TEST(IntroductionPanel, FivePressesPageOnceThenCloseEveryTime) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state("tap OnboardingBtn\ntap PartsBtn\nframes 1");
    ASSERT_EQ(s["scene"], "PartsTS");
    EXPECT_EQ(s["objects"]["HeadingText"]["text"], "USE");
    EXPECT_EQ(s["objects"]["ImageText"]["text"], kUseText);
    EXPECT_FALSE(s["objects"]["AutoLevel"]["visible"]);

    struct Press {
        const char* command;  // the closed panel's button cannot be tapped: later presses are calls
        bool panelShown;
        Json sounds;
    } presses[] = {
        {"tap IntroBtn", true, {"page", "page"}},
        {"tap IntroBtn", false, {"page"}},
        {"call PartsController ButtonClick", false, {"page"}},
        {"call PartsController ButtonClick", false, {"page"}},
        {"call PartsController ButtonClick", false, {"page"}},
    };
    for (const Press& p : presses) {
        s = app.state(p.command);
        ASSERT_FALSE(s.contains("error")) << s["error"];
        const Json& o = s["objects"];
        EXPECT_EQ(o["HeadingText"]["text"], "PARTS") << p.command;
        EXPECT_EQ(o["ImageText"]["text"], kPartsText);
        EXPECT_EQ(o["ButtonText"]["text"], "LEARN");
        EXPECT_EQ(o["ImageAndTextPanel"]["visible"], p.panelShown);
        EXPECT_EQ(o["AutoLevel"]["visible"], !p.panelShown);
        EXPECT_EQ(s["sounds"], p.sounds);
    }
}

TEST(IntroductionPanel, SkipClosesFromEitherPage) {
    for (const char* before : {"", "tap IntroBtn\n"}) {
        TempDir dir;
        App app(dir.file("prefs.json"));
        ASSERT_TRUE(app.run(std::string("tap OnboardingBtn\ntap PartsBtn\nframes 1\n") + before + "dump"));
        app.lastSnapshot();
        Json s = app.state("tap IntroSkipBtn");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        EXPECT_FALSE(s["objects"]["ImageAndTextPanel"]["visible"]) << before;
        EXPECT_TRUE(s["objects"]["AutoLevel"]["visible"]);
        EXPECT_FALSE(s["objects"]["IntroStage"]["visible"]);
        EXPECT_EQ(s["sounds"], Json::array({"page"}));
    }
}

// Scripts written before the panel's objects took their fields' names still find them, told so
// in the log; a name that never was stays unknown.
TEST(IntroductionPanel, EarlierNamesStillFindTheirObjects) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    ASSERT_TRUE(app.run("tap OnboardingBtn\ntap PartsBtn\nframes 1\ndump"));
    app.lastSnapshot();
    Json s = app.state("tap IntroBtnText");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(s["objects"]["HeadingText"]["text"], "PARTS");
    EXPECT_EQ(s["log"], Json::array({"script: IntroBtnText is now named ButtonText; the old name will go"}));
    // The labels are found (the panel behind them takes a tap, as on any label).
    for (const char* before : {"IntroHeading", "IntroText"}) {
        s = app.state(std::string("tap ") + before);
        const std::string error = s.value("error", "");
        EXPECT_NE(error.find(std::string("another target takes the tap on ") + before), std::string::npos) << error;
    }
    s = app.state("tap IntroNothing");
    EXPECT_NE(s.value("error", "").find("no object named IntroNothing"), std::string::npos) << s.dump();
}

}  // namespace
}  // namespace survexa
