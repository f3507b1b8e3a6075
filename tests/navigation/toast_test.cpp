// A link that cannot open leaves a short notice on screen saying what failed; it stays over a
// scene load and goes after a few seconds. A link that opens leaves none.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace survexa {
namespace {

using namespace survexa::testing;

constexpr const char* kNoBrowser = "Could not open the web page: no web browser found";
constexpr const char* kNoMail = "Could not start the mail: no mail program found";

TEST(Toast, SaysWhichLinkFailedAndGoesAfterAFewSeconds) {
    struct Case {
        const char* what;
        const char* script;
        const char* message;
    } cases[] = {
        {"menu feedback", "tap OnboardingBtn\ntap InfoBtn\ntap FeedbackBtn", kNoBrowser},
        {"share", "tap OnboardingBtn\ntap FinishesBtn\nframes 1\ntap ShareBtn", kNoMail},
        {"rate", "tap OnboardingBtn\ntap FinishesBtn\nframes 1\ntap RateBtn", kNoBrowser},
        {"contact", "tap OnboardingBtn\ntap FinishesBtn\nframes 1\ntap ContactBtn", kNoMail},
        {"privacy", "tap OnboardingBtn\ntap FinishesBtn\nframes 1\ntap PrivacyBtn", kNoBrowser},
        // The rate-us panel returns to the menu at once: the notice is still there.
        {"rate-us panel", "tap OnboardingBtn\ntap SettingOutBtn\nframes 2\ncall RateUsPanel RateUs\nframes 2",
         kNoBrowser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        App app(dir.file("prefs.json"));
        app.engine().application().setOpener([](const std::string&) { return false; });
        Json s = app.state(std::string(c.script) + "\nframes 1");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        EXPECT_TRUE(s["objects"]["Toast"]["visible"]);
        EXPECT_EQ(s["objects"]["ToastText"]["text"], c.message);
        s = app.state("wait 4");
        EXPECT_FALSE(s["objects"]["Toast"]["visible"]);
    }
}

TEST(Toast, OpenedLinksAndARevisitedMenuShowNone) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    app.engine().application().setOpener([](const std::string&) { return true; });
    Json s = app.state("tap OnboardingBtn\ntap FinishesBtn\nframes 1\ntap RateBtn\nframes 1\nback\nframes 2");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(s["links"].size(), 1u);
    EXPECT_FALSE(s["objects"]["Toast"]["visible"]);
    // One notice object however often the menu opens.
    int toasts = 0;
    app.engine().persistentScene().visit([&](Object& o) { toasts += o.name() == "Toast"; });
    EXPECT_EQ(toasts, 1);
}

}  // namespace
}  // namespace survexa
