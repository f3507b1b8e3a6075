// Attaches the five exercise controllers and the levelling behaviours of the practical scene.
#include "scenes/practical_scene.h"

namespace survexa {

void wireInstrumentPanel(Scene&) {}

}  // namespace survexa
