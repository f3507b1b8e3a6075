#pragma once
// How long the learner's loop rests after a frame. Frames are drawn on demand: a frame that
// showed a new picture is followed by the next no sooner than one display refresh after it
// began; after a frame that showed nothing new, and with no input waiting, the loop waits for
// input until the next routine is due, but at least one refresh and at most kLongestRest, so
// that behaviours that count frame time or frames keep running, only slower. A routine that
// waits a frame at a time while nothing shows is polling for something input will bring (the
// bubble level, the staff in view); it runs every kPollingRest then, not at the display's rate,
// and input wakes the loop at once.
namespace survexa {

struct FrameOutcome {
    bool shown = false;        // the frame showed a new picture
    bool events = false;       // events came in after it (they are handled in the next frame)
    bool pointerHeld = false;  // a finger or the mouse button is down
    double sinceStart = 0.0;   // seconds since the frame began
    double untilDue = 0.0;     // seconds until the next routine is due (infinity: none)
};

struct Rest {
    double seconds = 0.0;
    bool wakesOnInput = false;  // input ends the rest early
};

inline constexpr double kLongestRest = 0.1;
inline constexpr double kPollingRest = 1.0 / 30.0;

// The rest after a frame, for a display refreshed every `period` seconds.
Rest restAfter(const FrameOutcome& frame, double period);

}  // namespace survexa
