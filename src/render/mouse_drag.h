#pragma once
// A mouse drag handed to the engine as a phone's touch screen reports a moving finger. A mouse
// reports motion in bursts that most frames of a drag do not see, and a frame without motion
// reads as a resting finger; the window's pointer motion is therefore spread over the frames of
// the drag, a few pixels a frame, and a release waits until the motion before it is handed on.
// A press, a release without motion before it and the hover go through at once.
#include "platform/input.h"
#include "platform/math.h"

namespace survexa::render {

class MouseDrag {
public:
    // The least motion handed on in one frame, in pixels: a motion of one pixel or less reads as
    // no sideways motion at all.
    static constexpr float kLeastStep = 2.0f;
    // The motion waiting is handed on over about this many frames.
    static constexpr float kSpreadFrames = 4.0f;

    void press(Input& input, Vec2 at);
    void move(Input& input, Vec2 to);
    void release(Input& input, Vec2 at);
    // Once a frame, after the window's events: hands on this frame's share of the motion.
    void frame(Input& input);

    bool held() const { return m_held; }

private:
    void finishRelease(Input& input);

    bool m_held = false;
    bool m_releasing = false;  // released, with motion still to hand on
    Vec2 m_target{0.0f};       // where the mouse is
    Vec2 m_given{0.0f};        // where the engine was told it is
};

}  // namespace survexa::render
