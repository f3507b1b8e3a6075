#pragma once
// Dresses the telescope view: the haze of the blurring object thins out as the focus screw
// moves it towards the in-focus position, so the staff sharpens gradually rather than at once.
// It reads the object's position and writes only the haze colour; the focus state is the
// position alone.
#include "platform/behaviour.h"
#include "platform/rendering.h"

namespace survexa {

class TelescopeHazeTS : public Behaviour {
public:
    Object* BlurCube = nullptr;
    Material* Haze = nullptr;
    float thickest = 0.9f;  // alpha with the object at its start (x 0 or less)

protected:
    void onLateUpdate() override;
    void onStart() override { onLateUpdate(); }
};

}  // namespace survexa
