/*
 * A moving finger turns the knob and steps the alpha held in _color, which is then written to the
 * material; the material's alpha is what stops the updates once it reaches 1.
 */
#include "handling/crosshair_fader.h"

#include "handling/focus_script.h"
#include "platform/engine.h"

namespace survexa {

void CrossHairFaderTS::onStart() {
    if (Material) _color = Material->getColor("_Color");
}

void CrossHairFaderTS::onUpdate() {
    if (!Material || !BlurCube || !PitchingScrew) return;
    if (!inFocus(*BlurCube) || crosshairSharp(*Material)) return;
    std::optional<Vec2> movement = fingerMovement(engine().input());
    if (!movement) return;
    const float turn = kScrewDegreesPerSecond * engine().time().deltaTime;
    if (movement->x > 1.0f) {
        PitchingScrew->transform.rotateLocal(kAxisY, -turn);
        _color.a -= 0.02f;
    } else if (movement->x < 1.0f) {
        PitchingScrew->transform.rotateLocal(kAxisY, turn);
        // The step is per frame, not per second: from 0 the fade takes about 50 frames of
        // movement.
        _color.a += 0.02f;
    } else {
        return;
    }
    Material->setColor("_Color", _color);
}

}  // namespace survexa
