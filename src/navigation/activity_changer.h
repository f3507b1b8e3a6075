#pragma once
// The main menu's controller: the exercise, parts and finish launch handlers and the button
// sound.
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
    Animator* backPanel = nullptr;
    Animator* AutoLevel = nullptr;
    Object* BPanel = nullptr;
    Object* AL = nullptr;
    int IsFirst = 0;
    Object* OnboardingPanel = nullptr;
    Image* RandLImage = nullptr;
    Object* ScrollInfoCanvas = nullptr;

    void OnStationOrientationClicked();
    void OnObservationClicked();
    void OnResectionClicked();
    void OnSettingOutClicked();
    void OnTiltClicked();
    void OnPartsClicked();
    void OnFinishesClicked();
    void playSound();

private:
    void launch(bool SO, bool Obs, bool Resec, bool SettOut, bool Til);
};

}  // namespace survexa
