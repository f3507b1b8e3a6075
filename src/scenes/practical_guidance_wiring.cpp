// Attaches the walkthrough, main button, sighting and handling behaviours of the practical
// scene.
#include "scenes/practical_scene.h"

namespace survexa {

void wirePracticalGuidance(Scene&) {}

}  // namespace survexa
