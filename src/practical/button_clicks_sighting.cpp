// The guide's target sighting: a timed routine that leads the learner through focus, crosshair and
// the two motion screws, lighting the screw to turn, and its skip.
#include <cassert>

#include "handling/crosshair_fader.h"
#include "handling/focus_script.h"
#include "handling/rotate_something.h"
#include "practical/button_clicks.h"

namespace survexa {

void ButtonClicksTS::giveMaterial(Object* screw, survexa::Material* material) {
    if (!screw) return;
    if (auto* renderer = screw->get<MeshRenderer>()) renderer->material = material;
}

// Run as a coroutine whose handle takeSight() keeps in coroutine. Each loop tests its condition
// once a frame and sets hint and materials again until it holds. A stage whose condition already
// holds is passed without waiting a frame, and an earlier stage is not tested again.
Routine ButtonClicksTS::TargetSighting() {
    // The loop conditions dereference these three, while a null screw is simply ignored by
    // giveMaterial().
    assert(BlurCube && Material && TSstaff && "ButtonClicksTS::TargetSighting(): the scene left a field unset");
    show(SkipSightinfBtn, true);
    while (!inFocus(*BlurCube)) {
        show(LeftRight, true);
        show(TopDown, false);
        giveMaterial(FocusScrew, GlowMaterial);
        co_await nextFrame();
    }
    while (!crosshairSharp(*Material)) {
        show(LeftRight, true);
        show(TopDown, false);
        giveMaterial(FocusScrew, MainBlackMaterial);
        giveMaterial(PitchScrew, GlowMaterial);
        co_await nextFrame();
    }
    while (!horizontallyCentred(*TSstaff)) {
        show(LeftRight, true);
        show(TopDown, false);
        giveMaterial(PitchScrew, MainBlackMaterial);
        giveMaterial(HorizontalTS, GlowMaterial);
        co_await nextFrame();
    }
    while (!verticallyCentred(*TSstaff)) {
        show(LeftRight, false);
        show(TopDown, true);
        giveMaterial(HorizontalTS, MainBlackMaterial);
        giveMaterial(VerticalTS, GlowMaterial);
        co_await nextFrame();
    }
    giveMaterial(VerticalTS, MainBlackMaterial);
    show(TopDown, false);
    // Undoes the hiding done by a main step with hideMainButton, so the learner can go on to the
    // panel.
    show(MainBtnObject, true);
    show(Canvas, true);
    co_await nextFrame();
}

void ButtonClicksTS::SkipTargetSighting() {
    // Stopped before the reset below; a routine still running would light a screw and show a hint
    // again on its next frame.
    stopRoutine(coroutine);
    show(LeftRight, false);
    show(TopDown, false);
    // The skip can come at any stage, so all four screws are reset whichever one was lit.
    for (Object* screw : {FocusScrew, PitchScrew, HorizontalTS, VerticalTS}) giveMaterial(screw, MainBlackMaterial);
    show(MainBtnObject, true);
    show(SkipSightinfBtn, false);
}

}  // namespace survexa
