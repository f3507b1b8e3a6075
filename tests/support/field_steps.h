#pragma once
// Test support for field practice driven as a learner drives it: the steps several tests share.
#include <cmath>
#include <functional>
#include <string>

#include "support/harness.h"

namespace survexa::testing {

// Runs script text and returns the snapshot after it.
using Step = std::function<Json(const std::string& script)>;

// Opens the levelling task with a tap on `openButton`, then levels by the display's tilt
// readings as a learner reads the electronic bubble: coarse, medium and fine turns of the foot
// screws, then DONE. Returns the snapshot on the result page.
inline Json levelByBubble(const Step& step, const std::string& openButton) {
    Json s = step("tap " + openButton);
    const double steps[] = {60.0, 10.0, 2.0};
    for (int stage = 0; stage < 3; ++stage) {
        double east = s["site"]["errors"]["tilt"]["east"], north = s["site"]["errors"]["tilt"]["north"];
        std::string script;
        for (int k = 0; k < std::lround(std::trunc(std::fabs(east) / steps[stage])); ++k)
            script += east > 0 ? "tap FootLeftKey\n" : "tap FootRightKey\n";
        for (int k = 0; k < std::lround(std::trunc(std::fabs(north) / steps[stage])); ++k)
            script += north > 0 ? "tap FootDownKey\n" : "tap FootUpKey\n";
        s = step(script + "tap FootStepKey");
    }
    return step("tap LevelDoneKey");
}

}  // namespace survexa::testing
