#include "scenes/scenes.h"

#include "platform/engine.h"

namespace survexa {

void registerScenes(Engine& engine) {
    engine.registerScene(kStartScene, buildMenuScene);
    engine.registerScene(kPracticalScene, buildPracticalScene);
    engine.registerScene(kPartsScene, buildPartsScene);
    engine.registerScene(kFinishScene, buildFinishScene);
    engine.registerScene(kFieldPracticeScene, buildFieldPracticeScene);
}

}  // namespace survexa
