/*
 * Answers a main button click by showing the panel canvas and turning the screen, provided a
 * selection object exists and has station orientation set.
 */
#include "practical/main_button_controller.h"

#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"

namespace survexa {

MainButtonControllerScriptTS::MainButtonControllerScriptTS() {
    expose({
        SURVEXA_CALLABLE(MainButtonControllerScriptTS, OnMainButtonClicked),
    });
}

void MainButtonControllerScriptTS::OnMainButtonClicked() {
    const MainSingletonControllerTS* selection = MainSingletonControllerTS::MyInstance;
    if (!selection || !selection->isSelected(Exercise::StationOrientation)) return;
    // An unset canvas does not stop the screen from turning.
    if (TSCanvas) TSCanvas->setActive(true);
    engine().screen().setOrientation(Orientation::LandscapeLeft);
}

}  // namespace survexa
