#pragma once
// The horizontal and vertical motion screws. Instead of turning the instrument, a finger moves
// the staff seen through the telescope by 0.01 a frame, first sideways until it sits in the
// horizontal window, then up or down until it sits in the vertical one; the screw models and
// the telescope turn with it. Nothing moves before the crosshair is sharp. Once the staff is
// centred every further finger movement shows the main button.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/rendering.h"

namespace survexa {

// Target windows, open intervals. The staff's coordinates are single precision; a staff placed
// on a bound (the float nearest to it) counts as outside, so the comparison is made against the
// bounds as floats. Every other float compares as it would in double precision.
inline constexpr double kHorizontalLow = -2.41, kHorizontalHigh = -2.35;  // local z
inline constexpr double kVerticalLow = -52.96, kVerticalHigh = -52.91;    // local y

inline bool insideWindow(float value, double low, double high) {
    return value > static_cast<float>(low) && value < static_cast<float>(high);
}
inline bool horizontallyCentred(const Object& staff) {
    return insideWindow(staff.transform.localPosition.z, kHorizontalLow, kHorizontalHigh);
}
inline bool verticallyCentred(const Object& staff) {
    return insideWindow(staff.transform.localPosition.y, kVerticalLow, kVerticalHigh);
}

class RotateSomethingTS : public Behaviour {
public:
    Object* screw = nullptr;   // horizontal motion screw
    Object* Vscrew = nullptr;  // vertical motion screw
    Object* TSstaff = nullptr;
    Object* BlurCube = nullptr;
    Object* CrossHair = nullptr;
    survexa::Material* Material = nullptr;  // the crosshair's material
    Object* Telescope = nullptr;
    Object* UpperBody = nullptr;
    Object* MainButton = nullptr;
    Vec3 tempZ{0.0f};  // the staff's sideways step a frame
    Vec3 tempY{0.0f};  // the staff's up-and-down step a frame

protected:
    void onStart() override;
    void onUpdate() override;
};

}  // namespace survexa
