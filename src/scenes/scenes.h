#pragma once
// The four scenes of the app.
#include "navigation/scene_names.h"

namespace survexa {

class Engine;
class Scene;

// Registers "StartSceneTS", "PracticalSceneTS", "PartsTS", "FinishSceneTS" and "FieldPracticeTS".
void registerScenes(Engine& engine);

void buildMenuScene(Scene& scene);
void buildPracticalScene(Scene& scene);
void buildPartsScene(Scene& scene);
void buildFinishScene(Scene& scene);
void buildFieldPracticeScene(Scene& scene);

}  // namespace survexa
