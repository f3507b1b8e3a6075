// The control overlay over the 3D view: the main button, the sight's skip control and the two
// swipe hints.
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

void buildControlOverlay(Scene& scene) {
    Object& overlay = canvas(scene, "Canvas", 5);
    Object& main = placed(overlay, "MainBtn", {0.5f, 0}, {360, 84}, {0, 90});
    button(main, "", "MainBtnText", 28, pal::kAccent, pal::kInk, 20);
    Object& skip = placed(overlay, "SkipSightinfBtn", {1, 1}, {200, 64}, {-115, -50});
    button(skip, "SKIP SIGHT", "", 20, pal::kNavyLight, pal::kWhiteText);
    skip.setActive(false);
    Object& leftRight = placed(overlay, "LeftRight", {0.5f, 0.5f}, {380, 64}, {0, -140});
    rounded(leftRight, pal::kShade, 35).raycastTarget = false;
    label(stretched(leftRight, ""), "<  swipe left or right  >", 24, TextAnchor::MiddleCenter, pal::kWhiteText);
    leftRight.setActive(false);
    Object& topDown = placed(overlay, "TopDown", {0.5f, 0.5f}, {380, 64}, {0, -140});
    rounded(topDown, pal::kShade, 35).raycastTarget = false;
    label(stretched(topDown, ""), "swipe up or down", 24, TextAnchor::MiddleCenter, pal::kWhiteText);
    topDown.setActive(false);
}

}  // namespace survexa
