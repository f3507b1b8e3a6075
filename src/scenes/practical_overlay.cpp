// The control overlay over the 3D view: the main button, the sight's skip control and the two
// swipe hints with the mark of a stage done.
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
    // The swipe hints sit low on the telescope view; their words follow the sight's stage.
    Object& leftRight = placed(overlay, "LeftRight", {0.5f, 0.5f}, {470, 64}, {0, -140});
    rounded(leftRight, pal::kShade, 30).raycastTarget = false;
    label(stretched(leftRight, "LeftRightText", {0, 0}, {1, 1}, {14, 2}, {14, 2}), "«  swipe left or right  »", 19,
          TextAnchor::MiddleCenter, pal::kWhiteText);
    leftRight.setActive(false);
    Object& topDown = placed(overlay, "TopDown", {0.5f, 0.5f}, {470, 64}, {0, -140});
    rounded(topDown, pal::kShade, 30).raycastTarget = false;
    label(stretched(topDown, "TopDownText", {0, 0}, {1, 1}, {14, 2}, {14, 2}), "swipe up or down", 19,
          TextAnchor::MiddleCenter, pal::kWhiteText);
    topDown.setActive(false);
    // The mark of a stage done: a tick and what was achieved, over the hint.
    Object& done = placed(overlay, "StageTick", {0.5f, 0.5f}, {330, 56}, {0, -30});
    rounded(done, {0.10f, 0.42f, 0.20f, 0.92f}, 28).raycastTarget = false;
    Image& tick = fill(placed(done, "", {0, 0.5f}, {40, 40}, {32, 0}), kWhite, "tick");
    tick.raycastTarget = false;
    tick.preserveAspect = true;
    label(stretched(done, "StageTickText", {0, 0}, {1, 1}, {60, 0}, {14, 0}), "", 21, TextAnchor::MiddleLeft,
          pal::kWhiteText, FontStyle::Bold);
    done.setActive(false);
}

}  // namespace survexa
