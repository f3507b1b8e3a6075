#pragma once
// What follows every engine frame: the host's drawing of it (window, offscreen, measuring), or
// the soak's checks. The engine calls its sink last in the frame, after a load asked for in
// the frame took effect, so the sink sees what the next frame starts from.
namespace survexa {

class Engine;

class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void frameDone(Engine& engine) = 0;
};

}  // namespace survexa
