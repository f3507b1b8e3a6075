/*
 * Each update turns a model by its rate times the frame time, negated: 20 degrees per second over
 * 0.05 seconds gives -1 degree.
 */
#include "handling/idle_rotation.h"

#include "platform/engine.h"

namespace survexa {

void RotateTSTS::onUpdate() { object().transform.rotateLocal(kAxisY, -(speed * engine().time().deltaTime)); }

void AutolevelrotateTS::onUpdate() { object().transform.rotateLocal(kAxisY, -(Speed * engine().time().deltaTime)); }

void IntroAnimationScriptTS::onUpdate() {
    if (TotalStation) TotalStation->transform.rotateLocal(kAxisY, -(speed * engine().time().deltaTime));
}

}  // namespace survexa
