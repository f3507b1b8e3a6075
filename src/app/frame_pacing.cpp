#include "app/frame_pacing.h"

#include <algorithm>

namespace survexa {

Rest restAfter(const FrameOutcome& frame, double period) {
    const double restOfRefresh = std::max(0.0, period - frame.sinceStart);
    // A new picture, input to handle or a finger on the screen: the next frame follows at the
    // display's rate. Input that came in is handled then, all at once.
    if (frame.shown || frame.events || frame.pointerHeld) return {restOfRefresh, false};
    const double shortest = frame.untilDue <= 0.0 ? std::max(period, kPollingRest) : period;
    const double untilDue = std::clamp(frame.untilDue, std::min(shortest, kLongestRest), kLongestRest);
    return {std::max(0.0, untilDue - frame.sinceStart), true};
}

}  // namespace survexa
