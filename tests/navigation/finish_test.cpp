// The finish and sharing screen and the practical scene's rate-us panel.
#include <gtest/gtest.h>

#include <string>

#include "platform/bridge.h"
#include "platform/desktop_activities.h"
#include "support/harness.h"

namespace survexa {
namespace {

using namespace survexa::testing;

// Starts from the menu, whose onboarding panel must go before FinishesBtn can be tapped. The
// closing frame lets the scene change take effect.
constexpr const char* kToFinish = "tap OnboardingBtn\ntap FinishesBtn\nframes 1\n";
const std::string kShareText = std::string("Download Survexa at: ") + SURVEXA_LISTING_WEB;

// The three labels in the fixed order silver, gold, platinum, the same order as in Choice, so that
// they compare as one array.
Json labels(const Json& s) {
    const Json& o = s["objects"];
    return {o["SilverText"]["text"], o["GoldenText"]["text"], o["PlatinumText"]["text"]};
}

TEST(Finishes, FirstVisitShowsAllInactive) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state(kToFinish);
    ASSERT_EQ(s["scene"], "FinishSceneTS");
    EXPECT_EQ(labels(s), Json({"INACTIVE", "INACTIVE", "INACTIVE"}));
    EXPECT_EQ(s["sounds"], Json({"welcome", "button", "scene"}));
}

// One row of the choice test: the button to tap, the material the instrument must then wear, and
// the texts expected on screen and in the preferences file.
struct Choice {
    const char* button;
    const char* material;
    Json labels;
    Json stored;  // SilverAL, GoldAL, PlatinumAL
};
void PrintTo(const Choice& c, std::ostream* os) { *os << c.button; }

class FinishChoice : public ::testing::TestWithParam<Choice> {};

// Follows one choice through three places: the labels and file right after the press, the finish
// screen entered anew, and the instrument of the practical scene.
TEST_P(FinishChoice, IsSavedAtOnceShownOnReturnAndWornByThePracticalInstrument) {
    const Choice& c = GetParam();
    TempDir dir;
    // Another finish first, so that the choice has something to replace.
    writeFile(dir.file("prefs.json"),
              std::string("Platinum") == c.material
                  ? R"({"SilverAL": "ACTIVE", "GoldAL": "INACTIVE", "PlatinumAL": "INACTIVE"})"
                  : R"({"SilverAL": "INACTIVE", "GoldAL": "INACTIVE", "PlatinumAL": "ACTIVE"})");
    App app(dir.file("prefs.json"));
    Json s = app.state(std::string(kToFinish) + "tap " + c.button);
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(labels(s), c.labels);

    // On disk right after the press, without leaving the screen.
    Json file = Json::parse(readFile(dir.file("prefs.json")));
    // The app is still running here and has not been finished, so the values can only have come
    // from a save made by the press itself.
    EXPECT_EQ(Json({file["SilverAL"], file["GoldAL"], file["PlatinumAL"]}), c.stored);

    // The menu shows its onboarding panel at each entry, so every way back through it has to tap
    // OnboardingBtn again before the next button.
    s = app.state("tap BackBtn\nframes 1\ntap OnboardingBtn\ntap FinishesBtn\nframes 1");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(labels(s), c.labels);
    EXPECT_EQ(s["objects"]["todBody"]["material"], c.material);

    s = app.state("tap BackBtn\nframes 1\ntap OnboardingBtn\ntap ObservationBtn\nframes 1");
    ASSERT_EQ(s["scene"], "PracticalSceneTS");
    // Body and telescope are separate objects with a material each, so both are checked.
    EXPECT_EQ(s["objects"]["todBody"]["material"], c.material);
    EXPECT_EQ(s["objects"]["telescope"]["material"], c.material);
}

INSTANTIATE_TEST_SUITE_P(
    Finishes, FinishChoice,
    ::testing::Values(
        Choice{"SilverBtn", "Silver", {"ACTIVE", "INACTIVE", "INACTIVE"}, {"ACTIVE", "INACTIVE", "INACTIVE"}},
        Choice{"GoldBtn", "Gold", {"INACTIVE", "ACTIVE", "INACTIVE"}, {"INACTIVE", "ACTIVE", "INACTIVE"}},
        Choice{"PlatinumBtn", "Platinum", {"INACTIVE", "INACTIVE", "ACTIVE"}, {"INACTIVE", "INACTIVE", "ACTIVE"}}),
    [](const auto& info) { return std::string(info.param.material); });

TEST(Finishes, ChoosingTheActiveFinishAgainChangesNothing) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    // The explicit dump gives lastSnapshot() a state to return. It is kept as a copy, to be
    // compared with the state after the second tap.
    ASSERT_TRUE(app.run(std::string(kToFinish) + "tap GoldBtn\ndump"));
    Json once = app.lastSnapshot();
    Json twice = app.state("tap GoldBtn");
    EXPECT_EQ(labels(twice), labels(once));
    EXPECT_EQ(twice["prefs"], once["prefs"]);
    EXPECT_EQ(twice["objects"]["todBody"]["material"], "Gold");
}

// Builds one expected entry of the bridge's call record. Both inner lists are pairs that start
// with a string, so Json makes an object of them, whereas a plain list of strings passed as args
// stays an array.
Json call(const char* name, Json args) { return {{"call", name}, {"args", std::move(args)}}; }

TEST(Sharing, ShareSendsTheTextThroughTheSystemChooser) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state(std::string(kToFinish) + "tap ShareBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    // The list is compared whole, so order counts as well as content. The number after # tells
    // objects apart: #2 is the intent that was filled in, #4 the chooser made from it, and it is
    // the chooser that must be started.
    Json expected = {
        call("class", {"android.content.Intent"}),
        call("new", {"android.content.Intent"}),
        call("setAction", {"android.intent.action.SEND"}),
        call("putExtra", {"android.intent.extra.TEXT", kShareText}),
        call("setType", {"text/plain"}),
        call("currentActivity", Json::array()),
        call("createChooser", {"android.content.Intent#2", "Share"}),
        call("startActivity", {"android.content.Intent#4"}),
    };
    EXPECT_EQ(s["intents"], expected);
    // The listing web address appears exactly once, right after the words.
    const std::string text = s["intents"][3]["args"][1];
    // The words before the address are 21 characters long, so it must be found at position 21. The
    // second search starts one character later, at 22, and must find nothing.
    EXPECT_EQ(text.find(SURVEXA_LISTING_WEB), std::string("Download Survexa at: ").size());
    EXPECT_EQ(text.find(SURVEXA_LISTING_WEB, 1 + text.find(SURVEXA_LISTING_WEB)), std::string::npos);
    // On a desktop: a new mail with the text as its body.
    EXPECT_EQ(s["links"], Json({"mailto:?body=" + percentEncode(kShareText)}));
}

TEST(Sharing, ContactWritesTheMailWithoutAChooser) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state(std::string(kToFinish) + "tap ContactBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    // Unlike sharing, no createChooser call appears and startActivity receives the filled intent
    // #2 itself. The address is wrapped in an array because Android's EMAIL extra holds a list of
    // recipients.
    Json expected = {
        call("class", {"android.content.Intent"}),
        call("new", {"android.content.Intent"}),
        call("setAction", {"android.intent.action.SEND"}),
        call("setType", {"text/plain"}),
        call("putExtra", {"android.intent.extra.EMAIL", Json::array({SURVEXA_CONTACT_ADDRESS})}),
        call("putExtra", {"android.intent.extra.SUBJECT", "Sponsorship Request for Survexa"}),
        call("currentActivity", Json::array()),
        call("startActivity", {"android.content.Intent#2"}),
    };
    EXPECT_EQ(s["intents"], expected);
    EXPECT_EQ(s["links"], Json({std::string("mailto:") + SURVEXA_CONTACT_ADDRESS +
                                "?subject=Sponsorship%20Request%20for%20Survexa"}));
}

// Both taps must succeed without an error and still leave no trace: neither a bridge call nor a
// mail link.
TEST(Sharing, IntentsAreAndroidOnly) {
    TempDir dir;
    App app(dir.file("prefs.json"), /*android=*/false);
    Json s = app.state(std::string(kToFinish) + "tap ShareBtn\ntap ContactBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(s["intents"], Json::array());
    EXPECT_EQ(s["links"], Json::array());
}

TEST(Sharing, RatePrivacyAndBack) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state(std::string(kToFinish) + "tap RateBtn\ntap PrivacyBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    // Links are listed in the order of the taps, the listing first and the privacy page second.
    EXPECT_EQ(s["links"], Json({SURVEXA_LISTING_LINK, SURVEXA_PRIVACY_ADDRESS}));
    s = app.state("tap BackBtn\nframes 1");
    EXPECT_EQ(s["scene"], "StartSceneTS");
}

TEST(DesktopActivities, MailLinksFromIntents) {
    AndroidBridge bridge;
    // Makes a SEND intent directly on the bridge, without an app or scene, and puts the extras in
    // the order given.
    auto intentWith = [&](std::vector<std::pair<std::string, JavaValue>> extras) {
        JavaObject intent = bridge.newObject("android.content.Intent");
        bridge.call(intent, "setAction", {std::string("android.intent.action.SEND")});
        for (auto& [key, value] : extras) bridge.call(intent, "putExtra", {key, value});
        return intent;
    };
    JavaObject mail = intentWith({{"android.intent.extra.EMAIL", std::vector<std::string>{"a@b.org", "c@d.org"}},
                                  {"android.intent.extra.SUBJECT", std::string("Hi & bye?")}});
    // Recipients are joined by a plain comma, but the subject is percent-encoded: a raw & or ? in
    // it would be read as part of the link's own syntax.
    EXPECT_EQ(desktopLinkFor(bridge, *bridge.intent(mail.id)), "mailto:a@b.org,c@d.org?subject=Hi%20%26%20bye%3F");
    JavaObject text = intentWith({{"android.intent.extra.TEXT", std::string("see https://x.org/a?b=1")}});
    JavaValue chooser = bridge.callStatic(bridge.findClass("android.content.Intent"), "createChooser",
                                          {text, std::string("Share")});
    // The chooser has its own id, and the link must come from the text intent wrapped in it. With
    // no recipient, nothing stands between "mailto:" and the query.
    EXPECT_EQ(desktopLinkFor(bridge, *bridge.intent(std::get<JavaObject>(chooser).id)),
              "mailto:?body=see%20https%3A%2F%2Fx.org%2Fa%3Fb%3D1");
    // An intent with neither action nor extras gives an empty link.
    JavaObject empty = bridge.newObject("android.content.Intent");
    EXPECT_EQ(desktopLinkFor(bridge, *bridge.intent(empty.id)), "");
}

// The rate-us panel sits under both sections of the practical scene's information canvas; its
// handlers are reached through the panel's controller.
TEST(RateUsPanel, RateRemembersOpensTheListingAndReturns) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    ASSERT_TRUE(app.run("tap OnboardingBtn\ntap SettingOutBtn\nframes 1\ndump"));
    app.lastSnapshot();
    // The menu has already stored DONE on opening. Without deleting the key, the check below would
    // pass even if RateUs stored nothing.
    app.engine().preferences().deleteKey("RATEUS");
    Json s = app.state("call RateUsPanel RateUs");
    EXPECT_EQ(s["prefs"]["RATEUS"], "DONE");
    EXPECT_EQ(s["links"], Json({SURVEXA_LISTING_LINK}));
    // The handler only asks for the menu; the scene has changed once a frame has run.
    s = app.state("frames 1");
    EXPECT_EQ(s["scene"], "StartSceneTS");
}

TEST(RateUsPanel, CloseHidesTheCanvasAndReturns) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    ASSERT_TRUE(app.run("tap OnboardingBtn\ntap SettingOutBtn\nframes 1"));
    Json s = app.state("call RateUsPanel Close");
    // Checked before the next frame, while the practical scene and its canvas still exist.
    EXPECT_FALSE(s["objects"]["InfoCanvas"]["active"]);
    // Closing returns to the menu as rating does, but must not open the listing.
    EXPECT_EQ(s["links"], Json::array());
    s = app.state("frames 1");
    EXPECT_EQ(s["scene"], "StartSceneTS");
}

}  // namespace
}  // namespace survexa
