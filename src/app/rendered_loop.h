#pragma once
// The learner's loop in a window: each frame's time measured (unless fixed by --dt), frames
// drawn on demand and rested between as frame_pacing.h says. step() is one frame and rest()
// the wait after it; a host whose platform calls it once a frame (a browser page) calls step()
// alone.
#include <chrono>

#include "app/frame_pacing.h"

namespace survexa {

class Session;
class RenderedFrames;
namespace render {
class Host;
}

class LearnerLoop {
public:
    LearnerLoop(Session& session, RenderedFrames& frames, render::Host& host);

    // One frame: its time, the engine's frame, then the window's (drawn if it changed, events).
    void step();
    // Rests after the frame step() ran, waking early for input where the rest allows.
    void rest();
    // Steps and rests until the app quits, or for `seconds` at most.
    void run(double seconds = -1);

private:
    using Clock = std::chrono::steady_clock;

    Session& m_session;
    RenderedFrames& m_frames;
    render::Host& m_host;
    double m_period;           // seconds between the display's refreshes
    Clock::time_point m_last;  // when the last frame began
};

}  // namespace survexa
