#include "handling/focus_script.h"

#include <sstream>

#include "platform/engine.h"

namespace survexa {

namespace {
void logPosition(Engine& engine, float x) {
    std::ostringstream line;
    line << x;
    engine.log().info(line.str());
}
}  // namespace

void FocusScriptTS::onStart() { _temp = Vec3(1.0f, 0.0f, 0.0f); }

void FocusScriptTS::onUpdate() {
    if (!BlurCube || !FocusScrew || inFocus(*BlurCube)) return;
    std::optional<Vec2> movement = fingerMovement(engine().input());
    if (!movement) return;
    const float turn = kScrewDegreesPerSecond * engine().time().deltaTime;
    Vec3& cube = BlurCube->transform.localPosition;
    if (movement->x < 1.0f) {
        FocusScrew->transform.rotateLocal(kAxisZ, turn);
        cube += _temp;
        logPosition(engine(), cube.x);
    } else if (movement->x > 1.0f) {
        FocusScrew->transform.rotateLocal(kAxisZ, -turn);
        // NOTE: the blur only comes back while the object is still behind its start (x below
        // 0); from there on focusing only goes forward.
        if (cube.x < 0.0f) {
            cube -= _temp;
            logPosition(engine(), cube.x);
        }
    }
}

}  // namespace survexa
