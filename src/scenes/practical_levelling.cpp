// The levelling view (TiltCanvas): the circular bubble vial seen from above, the telescope over
// it and the two hints for the foot screws.
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

void buildLevellingView(Scene& scene) {
    Object& view = canvas(scene, "TiltCanvas", 25, {960, 540});
    view.setActive(false);
    fill(stretched(view, ""), {0.12f, 0.14f, 0.18f, 0.96f});
    Object& vial = placed(view, "Vial", {0.5f, 0.5f}, {400, 400});
    auto& outer = fill(vial, {0.75f, 0.92f, 0.70f, 1});
    outer.shape = ImageShape::Circle;
    outer.raycastTarget = false;
    Object& outerRing = placed(vial, "", {0.5f, 0.5f}, {300, 300});
    auto& ring6 = fill(outerRing, pal::kInk);
    ring6.shape = ImageShape::Ring;
    ring6.ringWidth = 0.02f;
    ring6.raycastTarget = false;
    Object& innerRing = placed(vial, "", {0.5f, 0.5f}, {150, 150});
    auto& ring3 = fill(innerRing, pal::kInk);
    ring3.shape = ImageShape::Ring;
    ring3.ringWidth = 0.04f;
    ring3.raycastTarget = false;
    Object& bubble = placed(vial, "bubble", {0.5f, 0.5f}, {60, 60}, {-40, -100});
    auto& b = fill(bubble, {1, 1, 1, 0.85f});
    b.shape = ImageShape::Circle;
    b.raycastTarget = false;
    Object& telescope = placed(view, "TiltTelescope", {0.5f, 0.5f}, {60, 300});
    fill(telescope, {0.3f, 0.3f, 0.32f, 0.8f}).raycastTarget = false;
    Object& bottom = placed(view, "leftRightBottom", {0.5f, 0}, {520, 60}, {0, 50});
    rounded(bottom, pal::kShade, 30).raycastTarget = false;
    label(stretched(bottom, ""), "turn the two foot screws: swipe left or right", 22, TextAnchor::MiddleCenter,
          pal::kWhiteText);
    bottom.setActive(false);
    Object& top = placed(view, "leftRightTop", {0.5f, 1}, {520, 60}, {0, -50});
    rounded(top, pal::kShade, 30).raycastTarget = false;
    label(stretched(top, ""), "turn the third foot screw: swipe left or right", 22, TextAnchor::MiddleCenter,
          pal::kWhiteText);
    top.setActive(false);
}

}  // namespace survexa
