#include "navigation/activity_changer.h"

#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

ActivityChangerTS::ActivityChangerTS() {
    expose("OnStationOrientationClicked", [this] { OnStationOrientationClicked(); });
    expose("OnObservationClicked", [this] { OnObservationClicked(); });
    expose("OnResectionClicked", [this] { OnResectionClicked(); });
    expose("OnSettingOutClicked", [this] { OnSettingOutClicked(); });
    expose("OnTiltClicked", [this] { OnTiltClicked(); });
    expose("OnPartsClicked", [this] { OnPartsClicked(); });
    expose("OnFinishesClicked", [this] { OnFinishesClicked(); });
    expose("playSound", [this] { playSound(); });
}

void ActivityChangerTS::playSound() {
    if (source) source->playOneShot(btnclip);
}

void ActivityChangerTS::launch(bool SO, bool Obs, bool Resec, bool SettOut, bool Til) {
    playSound();
    if (MainSingletonControllerTS::MyInstance) MainSingletonControllerTS::MyInstance->SetGame(SO, Obs, Resec, SettOut, Til);
    engine().loadScene(kPracticalScene);
}

void ActivityChangerTS::OnStationOrientationClicked() { launch(true, false, false, false, false); }
void ActivityChangerTS::OnObservationClicked() { launch(false, true, false, false, false); }
void ActivityChangerTS::OnResectionClicked() { launch(false, false, true, false, false); }
void ActivityChangerTS::OnSettingOutClicked() { launch(false, false, false, true, false); }
void ActivityChangerTS::OnTiltClicked() { launch(false, false, false, false, true); }

void ActivityChangerTS::OnPartsClicked() {
    playSound();
    engine().loadScene(kPartsScene);
}

void ActivityChangerTS::OnFinishesClicked() {
    playSound();
    engine().loadScene(kFinishScene);
}

}  // namespace survexa
