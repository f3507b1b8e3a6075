#pragma once
// Idle rotations: display models turn steadily about their own vertical axis, in the negative
// sense, at a rate in degrees per second of frame time (so the speed does not depend on the
// frame rate).
#include "platform/behaviour.h"

namespace survexa {

// Turns its own object; the rate is set by the scene.
class RotateTSTS : public Behaviour {
public:
    float speed = 20.0f;

protected:
    void onUpdate() override;
};

// Turns its own object at a fixed rate.
class AutolevelrotateTS : public Behaviour {
public:
    static constexpr float Speed = 20.0f;

protected:
    void onUpdate() override;
};

// Turns another object, the model shown behind an introduction.
class IntroAnimationScriptTS : public Behaviour {
public:
    Object* panel = nullptr;         // the introduction it belongs to (not read by the turning)
    Object* TotalStation = nullptr;  // the model to turn
    float speed = 40.0f;

protected:
    void onUpdate() override;
};

}  // namespace survexa
