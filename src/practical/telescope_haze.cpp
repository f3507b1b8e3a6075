/*
 * Derives the haze's opacity from the blurring object's x position on every late update, and once
 * at start.
 */
#include "practical/telescope_haze.h"

#include <algorithm>

#include "handling/focus_script.h"

namespace survexa {

void TelescopeHazeTS::onLateUpdate() {
    if (!BlurCube || !Haze) return;
    const float x = BlurCube->transform.localPosition.x;
    // Halfway to kInFocusX the alpha is half of thickest, 0.45 by default; the clamp stops
    // overshoot on either side.
    Haze->color.a = thickest * std::clamp(1.0f - x / kInFocusX, 0.0f, 1.0f);
}

}  // namespace survexa
