/*
 * Both classes read the back key as Key::Escape in onUpdate. BackButtonTS quits, while
 * BackButtonTwoTS requests the start scene and sets portrait in the same frame.
 */
#include "navigation/back_button.h"

#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

void BackButtonTS::onStart() { engine().screen().setOrientation(Orientation::Portrait); }

void BackButtonTS::onUpdate() {
    Input& input = engine().input();
    if (input.runsOnAndroid() && input.keyHeld(Key::Escape)) engine().application().quit();
}

void BackButtonTwoTS::onUpdate() {
    Input& input = engine().input();
    if (input.runsOnAndroid() && input.keyHeld(Key::Escape)) {
        engine().loadScene(kStartScene);
        engine().screen().setOrientation(Orientation::Portrait);
    }
}

}  // namespace survexa
