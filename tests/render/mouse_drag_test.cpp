// The mouse as a finger: bursts of motion reach the engine spread over the frames of the drag,
// so that a moving drag has no resting frames and keeps its direction; taps stay taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/mouse_drag.h"

namespace survexa::render {
namespace {

// One frame of the window: the mouse events that arrived, then the frame's share handed on and
// the engine's frame state read.
struct Frame {
    std::vector<float> motionTo;  // x positions of motion events in this frame
    bool release = false;
};

struct Seen {
    std::vector<float> dx;  // the first touch's dx in every frame that has a touch
    std::vector<TouchPhase> phases;
};

Seen play(float startX, const std::vector<Frame>& frames) {
    Input input;
    MouseDrag mouse;
    mouse.press(input, {startX, 100});
    Seen seen;
    auto step = [&] {
        mouse.frame(input);
        input.beginFrame();
        if (input.touchCount() > 0) {
            seen.dx.push_back(input.touch(0).deltaPosition.x);
            seen.phases.push_back(input.touch(0).phase);
        }
    };
    step();  // the press
    float x = startX;
    for (const Frame& f : frames) {
        for (float to : f.motionTo) mouse.move(input, {x = to, 100});
        if (f.release) mouse.release(input, {x, 100});
        step();
    }
    for (int i = 0; i < 30 && (mouse.held() || input.touchCount() > 0); ++i) step();
    return seen;
}

TEST(MouseDrag, BurstsOfMotionReachEveryFrameOfTheDragInTheirDirection) {
    struct Case {
        const char* what;
        float sign;  // +1: rightward, -1: leftward
    } cases[] = {{"rightward", 1}, {"leftward", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mouse reports 24 pixels every third frame, then the button is let go.
        std::vector<Frame> frames;
        for (int i = 0; i < 12; ++i)
            frames.push_back({i % 3 == 0 ? std::vector<float>{200 + c.sign * 24 * (i / 3 + 1)} : std::vector<float>{}});
        frames.push_back({{}, true});
        Seen seen = play(200, frames);
        ASSERT_GE(seen.dx.size(), 14u);
        EXPECT_EQ(seen.phases.front(), TouchPhase::Began);
        EXPECT_EQ(seen.phases.back(), TouchPhase::Ended);
        float total = 0;
        // Every frame between the press and the end of the motion moves by more than a pixel,
        // the right way.
        for (size_t i = 1; i + 1 < seen.dx.size(); ++i) {
            EXPECT_GT(c.sign * seen.dx[i], 1.0f) << "frame " << i;
            EXPECT_EQ(seen.phases[i], TouchPhase::Moved) << "frame " << i;
        }
        for (float dx : seen.dx) total += dx;
        EXPECT_FLOAT_EQ(total, c.sign * 96);  // nothing lost, nothing made up
    }
}

TEST(MouseDrag, AClickIsATapAndAStillButtonRests) {
    // A click: press and release in one frame's events; the release comes in the next frame.
    Seen tap = play(50, {{{}, true}});
    ASSERT_EQ(tap.phases.size(), 2u);
    EXPECT_EQ(tap.phases[0], TouchPhase::Began);
    EXPECT_EQ(tap.phases[1], TouchPhase::Ended);
    // A held button without motion rests, as a finger does; a jitter of a pixel does not move it.
    Seen still = play(50, {{}, {{51}}, {}, {{}, true}});
    for (size_t i = 1; i + 1 < still.phases.size(); ++i) EXPECT_EQ(still.phases[i], TouchPhase::Stationary) << i;
}

}  // namespace
}  // namespace survexa::render
