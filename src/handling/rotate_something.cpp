/*
 * Each frame runs at most one of two stages, z first and then y, judged afresh from the staff's
 * local position, so no progress is stored between frames. fingerMovement supplies the direction,
 * and without a movement or a sharp crosshair the frame ends early.
 */
#include "handling/rotate_something.h"

#include "handling/crosshair_fader.h"
#include "handling/focus_script.h"
#include "platform/engine.h"

namespace survexa {

void RotateSomethingTS::onStart() {
    tempZ = Vec3(0.0f, 0.0f, 0.01f);
    tempY = Vec3(0.0f, 0.01f, 0.0f);
}

void RotateSomethingTS::onUpdate() {
    if (!TSstaff || !Material || !screw || !Vscrew || !Telescope) return;
    std::optional<Vec2> movement = fingerMovement(engine().input());
    if (!movement || !crosshairSharp(*Material)) return;
    const float dt = engine().time().deltaTime;
    Vec3& staff = TSstaff->transform.localPosition;
    // The z window from -2.41 to -2.35 is 0.06 wide, so a step of 0.01 cannot jump over it. The
    // vertical stage changes y alone and so does not undo this one.
    if (!horizontallyCentred(*TSstaff)) {
        if (movement->x < 1.0f) {
            screw->transform.rotateLocal(kAxisX, -(20.0f * dt));
            staff += tempZ;
        } else if (movement->x > 1.0f) {
            staff -= tempZ;
            screw->transform.rotateLocal(kAxisX, 20.0f * dt);
        }
    } else if (!verticallyCentred(*TSstaff)) {
        if (movement->y < 1.0f) {
            Vscrew->transform.rotateLocal(kAxisX, -(20.0f * dt));
            staff -= tempY;
            Telescope->transform.rotateLocal(kAxisZ, 10.0f * dt);
        } else if (movement->y > 1.0f) {
            staff += tempY;
            Vscrew->transform.rotateLocal(kAxisX, 20.0f * dt);
            Telescope->transform.rotateLocal(kAxisZ, -(10.0f * dt));
        }
    } else if (MainButton) {
        MainButton->setActive(true);
    }
}

}  // namespace survexa
