/*
 * Keeps three finish preferences and their labels in step, and sends the learner out of the app
 * through links or Android intents. onStart fills the labels from the stored keys; each finish
 * button then describes its change as a Choice, and choose carries it out for all three. The two
 * intent handlers do nothing off Android, while the link and back handlers work without that
 * check.
 */
#include "navigation/finish_buttons.h"

#include <vector>

#include "navigation/scene_names.h"
#include "platform/bridge.h"
#include "platform/engine.h"

namespace survexa {
namespace {
constexpr const char* kActive = "ACTIVE";
constexpr const char* kInactive = "INACTIVE";
constexpr const char* kIntentClass = "android.content.Intent";

void setLabel(Text* text, const char* value) {
    if (text) text->setText(value);
}
}  // namespace

FinishButtonsTS::FinishButtonsTS() {
    expose({
        SURVEXA_CALLABLE(FinishButtonsTS, silverFinish),
        SURVEXA_CALLABLE(FinishButtonsTS, goldFinish),
        SURVEXA_CALLABLE(FinishButtonsTS, platinumFinish),
        SURVEXA_CALLABLE(FinishButtonsTS, OnShareClicked),
        SURVEXA_CALLABLE(FinishButtonsTS, RateUs),
        SURVEXA_CALLABLE(FinishButtonsTS, influencersContactUs),
        SURVEXA_CALLABLE(FinishButtonsTS, openPrivacyPolicy),
        SURVEXA_CALLABLE(FinishButtonsTS, backButtonClicked),
    });
}

std::string FinishButtonsTS::shareText() { return std::string("Download Survexa at: ") + SURVEXA_LISTING_WEB; }

void FinishButtonsTS::onStart() {
    Preferences& prefs = engine().preferences();
    const std::pair<Text*, const char*> finishes[] = {
        {SilverText, "SilverAL"}, {GoldenText, "GoldAL"}, {PlatinumText, "PlatinumAL"}};
    // INACTIVE is written first, so a key holding anything but exactly ACTIVE leaves its label at
    // INACTIVE.
    for (const auto& [label, key] : finishes) {
        setLabel(label, kInactive);
        if (prefs.getString(key) == kActive) setLabel(label, kActive);
    }
}

// Writes all three keys on each choice, so one is ACTIVE and two are INACTIVE whatever was stored
// before. The caller must therefore name three different keys and put the chosen one first. For
// gold, GoldAL becomes ACTIVE, SilverAL and PlatinumAL become INACTIVE, and GoldenText is the last
// label to change.
void FinishButtonsTS::choose(const Choice& choice) {
    setLabel(choice.first, kInactive);
    setLabel(choice.second, kInactive);
    Preferences& prefs = engine().preferences();
    prefs.setString(choice.keys[0], kActive);
    prefs.setString(choice.keys[1], kInactive);
    prefs.setString(choice.keys[2], kInactive);
    // Written at once: the choice must survive even if the app is killed on this screen.
    prefs.save();
    setLabel(choice.chosen, kActive);
}

void FinishButtonsTS::silverFinish() {
    // The initialiser is positional: two labels to clear, three keys with the chosen one first,
    // then the label to set.
    choose({GoldenText, PlatinumText, {"SilverAL", "PlatinumAL", "GoldAL"}, SilverText});
}

void FinishButtonsTS::goldFinish() {
    choose({SilverText, PlatinumText, {"GoldAL", "SilverAL", "PlatinumAL"}, GoldenText});
}

void FinishButtonsTS::platinumFinish() {
    choose({SilverText, GoldenText, {"PlatinumAL", "SilverAL", "GoldAL"}, PlatinumText});
}

void FinishButtonsTS::OnShareClicked() {
    if (!engine().input().runsOnAndroid()) return;
    AndroidBridge& bridge = engine().bridge();
    JavaObject intentClass = bridge.findClass(kIntentClass);
    JavaObject intent = bridge.newObject(kIntentClass);
    // The action and extra names are read from the Intent class's own constants, which is why both
    // the class and an instance of it are needed.
    bridge.call(intent, "setAction", {bridge.getStaticString(intentClass, "ACTION_SEND")});
    bridge.call(intent, "putExtra", {bridge.getStaticString(intentClass, "EXTRA_TEXT"), shareText()});
    bridge.call(intent, "setType", {std::string("text/plain")});
    JavaObject activity = bridge.currentActivity();
    // createChooser is static, so it is called on the class. It wraps the send intent in a new one
    // that lets the user pick an app, and that wrapper is what gets started.
    JavaValue chooser = bridge.callStatic(intentClass, "createChooser", {intent, std::string("Share")});
    bridge.call(activity, "startActivity", {chooser});
}

void FinishButtonsTS::influencersContactUs() {
    if (!engine().input().runsOnAndroid()) return;
    AndroidBridge& bridge = engine().bridge();
    JavaObject intentClass = bridge.findClass(kIntentClass);
    JavaObject intent = bridge.newObject(kIntentClass);
    // EXTRA_EMAIL expects an array of addresses, so even a single recipient goes in a vector.
    std::vector<std::string> recipients{SURVEXA_CONTACT_ADDRESS};
    bridge.call(intent, "setAction", {bridge.getStaticString(intentClass, "ACTION_SEND")});
    bridge.call(intent, "setType", {std::string("text/plain")});
    bridge.call(intent, "putExtra", {bridge.getStaticString(intentClass, "EXTRA_EMAIL"), recipients});
    bridge.call(intent, "putExtra",
                {bridge.getStaticString(intentClass, "EXTRA_SUBJECT"), std::string(kContactSubject)});
    JavaObject activity = bridge.currentActivity();
    // Starts the send intent itself, without the chooser that OnShareClicked puts round it.
    bridge.call(activity, "startActivity", {intent});
}

void FinishButtonsTS::RateUs() { engine().application().openLink(SURVEXA_LISTING_LINK); }

void FinishButtonsTS::openPrivacyPolicy() { engine().application().openLink(SURVEXA_PRIVACY_ADDRESS); }

void FinishButtonsTS::backButtonClicked() { engine().loadScene(kStartScene); }

}  // namespace survexa
