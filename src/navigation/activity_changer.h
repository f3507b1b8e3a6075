#pragma once
// The main menu's controller: it counts the openings of the menu, greets a new learner with the
// welcome sound and the menu's entrance animations, hides the menu panels for a returning one
// (the onboarding panel brings them back), blinks the attention image on the very first
// opening, opens and closes the information canvas, opens the listing for feedback, and holds
// the exercise, parts and finish launch handlers.
#include "navigation/exercises.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace survexa {

class ActivityChangerTS : public Behaviour {
public:
    ActivityChangerTS();

    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;     // welcome sound
    const AudioClip* btnclip = nullptr;  // button sound
    Animator* backPanel = nullptr;       // bool "trigon"
    Animator* AutoLevel = nullptr;       // bool "alstart"
    Object* BPanel = nullptr;
    Object* AL = nullptr;
    int IsFirst = 0;  // the preference "IsFirst" as read at scene start
    Object* OnboardingPanel = nullptr;
    Image* RandLImage = nullptr;
    Object* ScrollInfoCanvas = nullptr;

    void OnStationOrientationClicked();
    void OnObservationClicked();
    void OnResectionClicked();
    void OnSettingOutClicked();
    void OnTiltClicked();
    // What each exercise's button does: the click, the selection of that exercise alone, and
    // the practical scene.
    void launchExercise(Exercise exercise);
    void OnPartsClicked();
    void OnFinishesClicked();
    void playSound();

    void OnInfoClicked();
    void OnInfoClosedClicked();
    void OnFeedback();
    void StartBlinking();
    void StopBlinking();

    // Timed routines. Blink toggles the attention image between transparent and opaque every
    // half second until stopped; OnBoardingEntry shows the onboarding panel for three seconds
    // and then brings the menu in.
    Routine Blink();
    Routine OnBoardingEntry();

protected:
    void onStart() override;

private:
    void launch(bool SO, bool Obs, bool Resec, bool SettOut, bool Til);
    void animateIn();
};

}  // namespace survexa
