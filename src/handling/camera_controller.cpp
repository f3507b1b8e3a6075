/*
 * Stores the offset once at the start, then subtracts it from the target's world position every
 * frame.
 */
#include "handling/camera_controller.h"

namespace survexa {

void CameraCOntrollerTS::onStart() {
    if (target) Gap = target->worldPosition() - object().transform.worldPosition();
}

void CameraCOntrollerTS::onUpdate() {
    if (target) object().transform.setWorldPosition(target->worldPosition() - Gap);
}

}  // namespace survexa
