/*
 * Drives the menu from stored preferences and button handlers. onStart reads keys whose defaults
 * stand for a first run and writes them back, so that the next opening takes the other branch. The
 * exercise buttons go through launchExercise and launch, which hand the choice to
 * MainSingletonControllerTS before the practical scene is loaded; the parts and finish buttons
 * load their scenes directly.
 */
#include "navigation/activity_changer.h"

#include <array>

#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

ActivityChangerTS::ActivityChangerTS() {
    expose({
        SURVEXA_CALLABLE(ActivityChangerTS, OnStationOrientationClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnObservationClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnResectionClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnSettingOutClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnTiltClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnPartsClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnFinishesClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, playSound),
        SURVEXA_CALLABLE(ActivityChangerTS, OnInfoClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnInfoClosedClicked),
        SURVEXA_CALLABLE(ActivityChangerTS, OnFeedback),
        SURVEXA_CALLABLE(ActivityChangerTS, StartBlinking),
        SURVEXA_CALLABLE(ActivityChangerTS, StopBlinking),
        SURVEXA_CALLABLE(ActivityChangerTS, Blink),
        SURVEXA_CALLABLE(ActivityChangerTS, OnBoardingEntry),
    });
}

void ActivityChangerTS::animateIn() {
    if (backPanel) backPanel->setBool("trigon", true);
    if (AutoLevel) AutoLevel->setBool("alstart", true);
}

void ActivityChangerTS::onStart() {
    Preferences& prefs = engine().preferences();
    prefs.setString("RATEUS", "DONE");

    // The member keeps the value read here, so it stays 0 for the whole first visit even though
    // the stored key becomes 1 below.
    IsFirst = prefs.getInt("IsFirst", 0);
    if (IsFirst != 0) {
        if (BPanel) BPanel->setActive(false);
        if (AL) AL->setActive(false);
        engine().log().info("welcome again!");
    } else {
        if (source) source->playOneShot(clip);
        animateIn();
        engine().log().info("first run");
        // ProgressTicksTS reads this key to recognise a returning learner, so its onStart has to
        // run before this write.
        prefs.setInt("IsFirst", 1);
    }

    // Kept apart from IsFirst and with the opposite sense: a missing key reads as 1 here and as 0
    // there. With no stored keys both branches run, and the second animateIn sets the same bools
    // to true again. The early return leaves SECONDTIMEOPENING for the next opening.
    if (prefs.getInt("FIRSTTIMEOPENING", 1) == 1) {
        animateIn();
        StartBlinking();
        prefs.setInt("FIRSTTIMEOPENING", 0);
        return;
    }
    engine().log().info("Second Time");
    if (prefs.getInt("SECONDTIMEOPENING", 1) == 1) prefs.setInt("SECONDTIMEOPENING", 0);
}

void ActivityChangerTS::StartBlinking() { startRoutine(Blink(), "Blink"); }

// Not limited to the routine named in StartBlinking. The image keeps the alpha of its last toggle.
void ActivityChangerTS::StopBlinking() { stopAllRoutines(); }

Routine ActivityChangerTS::Blink() {
    // Toggles between exactly alpha 0 and alpha 1; any other alpha has nothing to toggle from,
    // so the routine only waits.
    while (true) {
        if (RandLImage) {
            Color c = RandLImage->color;
            if (c.a == 0.0f) RandLImage->color = {c.r, c.g, c.b, 1.0f};
            else if (c.a == 1.0f) RandLImage->color = {c.r, c.g, c.b, 0.0f};
        }
        // The loop has no exit of its own, so this wait is what hands control back between
        // toggles. Two waits make one full blink of a second.
        co_await waitSeconds(0.5);
    }
}

Routine ActivityChangerTS::OnBoardingEntry() {
    if (OnboardingPanel) OnboardingPanel->setActive(true);
    co_await waitSeconds(3.0);
    if (OnboardingPanel) OnboardingPanel->setActive(false);
    // onStart hides both panels for a returning learner, so they are made active again before the
    // entrance animation is triggered.
    if (BPanel) BPanel->setActive(true);
    if (AL) AL->setActive(true);
    animateIn();
}

void ActivityChangerTS::OnInfoClicked() {
    if (ScrollInfoCanvas) ScrollInfoCanvas->setActive(true);
}

void ActivityChangerTS::OnInfoClosedClicked() {
    if (ScrollInfoCanvas) ScrollInfoCanvas->setActive(false);
}

void ActivityChangerTS::OnFeedback() {
    OnInfoClosedClicked();
    engine().application().openLink(SURVEXA_LISTING_LINK);
}

void ActivityChangerTS::playSound() {
    if (source) source->playOneShot(btnclip);
}

// The selection is stored before the load so that the practical scene can read it as it starts.
// With no instance the scene still loads, but nothing is selected.
void ActivityChangerTS::launch(bool SO, bool Obs, bool Resec, bool SettOut, bool Til) {
    playSound();
    if (MainSingletonControllerTS::MyInstance)
        MainSingletonControllerTS::MyInstance->SetGame(SO, Obs, Resec, SettOut, Til);
    engine().loadScene(kPracticalScene);
}

void ActivityChangerTS::launchExercise(Exercise exercise) {
    // The flags in the order of the table, which is the order of launch's parameters.
    static_assert(kExerciseCount == 5, "ActivityChangerTS::launch() takes one flag per exercise of the table");
    // The braces clear every flag, so exactly one ends up true. Resection has index 2, which gives
    // false, false, true, false, false and so sets launch's Resec.
    std::array<bool, kExerciseCount> flags{};
    flags[indexOf(exercise)] = true;
    launch(flags[0], flags[1], flags[2], flags[3], flags[4]);
}

void ActivityChangerTS::OnStationOrientationClicked() { launchExercise(Exercise::StationOrientation); }
void ActivityChangerTS::OnObservationClicked() { launchExercise(Exercise::Observation); }
void ActivityChangerTS::OnResectionClicked() { launchExercise(Exercise::Resection); }
void ActivityChangerTS::OnSettingOutClicked() { launchExercise(Exercise::SettingOut); }
void ActivityChangerTS::OnTiltClicked() { launchExercise(Exercise::Tilt); }

void ActivityChangerTS::OnPartsClicked() {
    playSound();
    engine().loadScene(kPartsScene);
}

void ActivityChangerTS::OnFinishesClicked() {
    playSound();
    engine().loadScene(kFinishScene);
}

}  // namespace survexa
