#pragma once
// The crosshair focus knob: once the view is in focus, a leftward finger turns it and fades the
// crosshair in, 0.02 of alpha a frame; a rightward finger fades it out again, without a floor.
#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/rendering.h"

namespace survexa {

// The crosshair is sharp once its material's alpha is 1 or more.
inline bool crosshairSharp(const Material& crosshair) { return crosshair.getColor("_Color").a >= 1.0f; }

class CrossHairFaderTS : public Behaviour {
public:
    survexa::Material* Material = nullptr;
    Object* BlurCube = nullptr;
    Object* Button = nullptr;
    Color _color;  // the fade state; red, green and blue as the material had them at scene start
    Object* PitchingScrew = nullptr;

protected:
    void onStart() override;
    void onUpdate() override;
};

}  // namespace survexa
