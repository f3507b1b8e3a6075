// The main menu's openings: counters, welcome sound, entrance bools, blinking, panels and log
// lines, from an empty preferences file through the first, second and third opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/harness.h"

namespace survexa {
namespace {

using namespace survexa::testing;

// The menu's own log lines, in order.
std::vector<std::string> menuLines(const Json& s) {
    std::vector<std::string> out;
    for (const auto& line : s["log"])
        if (line == "first run" || line == "welcome again!" || line == "Second Time") out.push_back(line);
    return out;
}

int count(const Json& list, const std::string& item) {
    int n = 0;
    for (const auto& x : list) n += x == item;
    return n;
}

float alpha(const Json& s) { return s["objects"]["RandLImage"]["color"][3].get<float>(); }

struct Opening {
    const char* name;
    const char* reach;  // script from the previous opening (empty: the app's start)
    bool panelsShown;
    bool welcome;
    bool boolsSet;
    bool blinks;
    std::vector<std::string> log;
    Json prefs;
};

// Returning from an exercise is an opening like any other; so is a new run of the app.
const char* kViaExercise = "tap OnboardingBtn\ntap ObservationBtn\nframes 2\nback\nframes 1";

const std::vector<Opening> kOpenings = {
    {"first", "", true, true, true, true, {"first run"}, {{"IsFirst", 1}, {"FIRSTTIMEOPENING", 0}, {"RATEUS", "DONE"}}},
    {"second",
     kViaExercise,
     false,
     false,
     false,
     false,
     {"welcome again!", "Second Time"},
     {{"IsFirst", 1}, {"FIRSTTIMEOPENING", 0}, {"SECONDTIMEOPENING", 0}, {"RATEUS", "DONE"}}},
    {"third",
     kViaExercise,
     false,
     false,
     false,
     false,
     {"welcome again!", "Second Time"},
     {{"IsFirst", 1}, {"FIRSTTIMEOPENING", 0}, {"SECONDTIMEOPENING", 0}, {"RATEUS", "DONE"}}},
};

void expectOpening(App& app, const Opening& o, const std::string& reach) {
    SCOPED_TRACE(o.name);
    Json s = app.state(reach);
    ASSERT_FALSE(s.contains("error")) << s["error"];
    ASSERT_EQ(s["scene"], "StartSceneTS");
    const Json& objects = s["objects"];
    EXPECT_EQ(objects["BPanel"]["active"], o.panelsShown);
    EXPECT_EQ(objects["AL"]["active"], o.panelsShown);
    EXPECT_TRUE(objects["OnboardingPanel"]["visible"]);
    EXPECT_EQ(count(s["sounds"], "welcome"), o.welcome ? 1 : 0);
    Json bools = o.boolsSet ? Json{{"trigon", true}} : Json::object();
    EXPECT_EQ(objects["backPanel"]["bools"], bools);
    bools = o.boolsSet ? Json{{"alstart", true}} : Json::object();
    EXPECT_EQ(objects["AutoLevel"]["bools"], bools);
    EXPECT_EQ(menuLines(s), o.log);
    // The menu's keys (the practical scene stores its own).
    Json prefs = Json::object();
    for (const char* key : {"IsFirst", "FIRSTTIMEOPENING", "SECONDTIMEOPENING", "RATEUS"})
        if (s["prefs"].contains(key)) prefs[key] = s["prefs"][key];
    EXPECT_EQ(prefs, o.prefs);

    // The attention ring: opaque and transparent in turn every half second, or left alone.
    std::vector<float> seen;
    for (const char* step : {"wait 0.25", "wait 0.5", "wait 0.5", "wait 0.5"}) seen.push_back(alpha(app.state(step)));
    std::vector<float> expected = o.blinks ? std::vector<float>{1, 0, 1, 0} : std::vector<float>{0, 0, 0, 0};
    EXPECT_EQ(seen, expected);
}

TEST(MenuOpenings, FirstSecondAndThirdOpeningWithinOneRun) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    for (const Opening& o : kOpenings) expectOpening(app, o, o.reach);
}

TEST(MenuOpenings, EveryNewRunOfTheAppIsAnOpening) {
    TempDir dir;
    for (const Opening& o : kOpenings) {
        App app(dir.file("prefs.json"));
        expectOpening(app, o, "");
        app.finish();
    }
}

TEST(MenuOpenings, RateUsIsDoneAfterEveryOpeningWhateverItHeld) {
    const char* files[] = {
        "{}",
        R"({"RATEUS": ""})",
        R"({"RATEUS": "LATER"})",
        R"({"RATEUS": 7, "IsFirst": 1})",
        R"({"RATEUS": "DONE", "IsFirst": 1, "FIRSTTIMEOPENING": 0, "SECONDTIMEOPENING": 0})",
    };
    for (const char* text : files) {
        TempDir dir;
        writeFile(dir.file("prefs.json"), text);
        App app(dir.file("prefs.json"));
        Json s = app.state();
        EXPECT_EQ(s["prefs"]["RATEUS"], "DONE") << text;
    }
}

TEST(MenuOpenings, StopBlinkingLeavesTheRingAsItIs) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    // Opaque at first, transparent after half a second.
    Json s = app.state("tap OnboardingBtn\nwait 0.6\ntap InfoBtn\nwait 2");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(alpha(s), 0.0f);
    s = app.state("call MenuController StartBlinking\nwait 0.25\ncall MenuController StopBlinking\nwait 2");
    EXPECT_EQ(alpha(s), 1.0f);
}

// An attention image whose alpha is neither 0 nor 1 has nothing to toggle: the routine keeps
// waiting half a second at a time instead of spinning within one frame.
TEST(MenuOpenings, BlinkingLeavesAnAlphaItCannotToggle) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    app.engine().find("RandLImage")->get<Image>()->color.a = 0.5f;
    Json s = app.state("wait 1.3");
    EXPECT_EQ(alpha(s), 0.5f);
}

TEST(MenuInformation, InfoButtonsOpenAndCloseTheCanvasAndFeedbackOpensTheListing) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state("tap OnboardingBtn\ntap InfoBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_TRUE(s["objects"]["ScrollInfoCanvas"]["visible"]);
    EXPECT_EQ(s["sounds"], Json::array({"welcome", "button"}));
    s = app.state("tap InfoCloseBtn");
    EXPECT_FALSE(s["objects"]["ScrollInfoCanvas"]["visible"]);
    s = app.state("tap InfoBtn\ntap FeedbackBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_FALSE(s["objects"]["ScrollInfoCanvas"]["visible"]);
    EXPECT_EQ(s["links"], Json::array({SURVEXA_LISTING_LINK}));
}

TEST(MenuInformation, FeedbackClosesTheCanvasBeforeTheListingOpens) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    bool canvasShownWhenOpened = true;
    app.engine().application().setOpener([&](const std::string&) {
        canvasShownWhenOpened = app.engine().find("ScrollInfoCanvas")->activeSelf();
        return true;
    });
    ASSERT_TRUE(app.run("tap OnboardingBtn\ntap InfoBtn\ntap FeedbackBtn"));
    EXPECT_FALSE(canvasShownWhenOpened);
}

}  // namespace
}  // namespace survexa
