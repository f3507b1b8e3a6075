#pragma once
// The optical focus knob: a leftward finger turns it and moves the blurring object away from
// the view, one unit a frame, until the view is in focus.
#include <optional>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/math.h"

namespace survexa {

// The view through the telescope is in focus once the blurring object's local x is 31 or more.
inline constexpr float kInFocusX = 31.0f;
inline bool inFocus(const Object& blurCube) { return blurCube.transform.localPosition.x >= kInFocusX; }

// The first touch's movement in this frame, when it moved; nothing for no touch or a touch in
// any other phase (a press, a resting finger, a release).
inline std::optional<Vec2> fingerMovement(const Input& input) {
    if (input.touchCount() == 0) return std::nullopt;
    const Touch& touch = input.touch(0);
    if (touch.phase != TouchPhase::Moved) return std::nullopt;
    return touch.deltaPosition;
}

// How fast the focus and pitch screws turn under a moving finger.
inline constexpr float kScrewDegreesPerSecond = 40.0f;

class FocusScriptTS : public Behaviour {
public:
    Object* FocusScrew = nullptr;
    Object* BlurCube = nullptr;
    Vec3 _temp{0.0f};  // the blurring object's step a frame
    Object* ReadingStaff = nullptr;

protected:
    void onStart() override;
    void onUpdate() override;
};

}  // namespace survexa
