// The information canvas: the introduction section (picture, heading, paragraph), the closing
// section (heading and two paragraphs) and, under both, the rate-us panel. The info button,
// the back button and the skip control sit on top.
#include "navigation/exercise_progress.h"
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

void buildInformationCanvas(Scene& scene) {
    Object& info = canvas(scene, "InfoCanvas", 10);

    // What remains when both sections are hidden.
    Object& rate = stretched(info, "RateUsPanel");
    fill(rate, pal::kNavy);
    Object& rateText = stretched(rate, "", {0, 0.5f}, {1, 0.8f}, {40, 0}, {40, 0});
    label(rateText, "Enjoying Survexa?\nRate it and help other learners find it.", 28, TextAnchor::MiddleCenter,
          pal::kWhiteText, FontStyle::Bold);
    Object& rateBtn = placed(rate, "RateUsBtn", {0.5f, 0.4f}, {360, 76});
    button(rateBtn, "RATE US", "", 26, pal::kAccent, pal::kInk);
    Object& rateClose = placed(rate, "RateUsCloseBtn", {0.5f, 0.4f}, {360, 76}, {0, -100});
    button(rateClose, "NOT NOW", "", 24, pal::kNavyLight, pal::kWhiteText);

    Object& start = stretched(info, "InfoStart");
    fill(start, pal::kPaper);
    Object& heading = stretched(start, "HeadingTxtImage", {0, 1}, {1, 1}, {90, -120}, {30, 40});
    label(heading, "", 34, TextAnchor::MiddleLeft, pal::kNavy, FontStyle::Bold);
    Object& picture = placed(start, "InfoImage", {0.5f, 1}, {480, 330}, {0, -305});
    fill(picture, kWhite, "intro_observation").raycastTarget = false;
    Object& body = stretched(start, "BodyOneTxtImage", {0, 0}, {1, 1}, {30, 140}, {30, 490});
    label(body, "", 22, TextAnchor::UpperLeft, pal::kInk);
    Object& skip = placed(start, "SkipBtn", {0, 0}, {150, 64}, {105, 60});
    button(skip, "SKIP", "", 22, pal::kNavyLight, pal::kWhiteText);

    Object& end = stretched(info, "InfoEnd");
    end.setActive(false);
    // The exercise counts as finished once its closing section shows.
    end.add<ExerciseFinishedTS>();
    fill(end, pal::kPaper);
    Object& endHeading = stretched(end, "HeadingTxt", {0, 1}, {1, 1}, {30, -160}, {30, 60});
    label(endHeading, "", 40, TextAnchor::MiddleCenter, pal::kNavy, FontStyle::Bold);
    Object& one = stretched(end, "BodyTxtOne", {0, 0}, {1, 1}, {40, 420}, {40, 200});
    label(one, "", 26, TextAnchor::UpperCenter, pal::kInk);
    Object& badge = placed(end, "", {0.5f, 0}, {400, 260}, {0, 300});
    fill(badge, kWhite, "intro_great_job").raycastTarget = false;
    Object& two = stretched(end, "BodyTxtTwo", {0, 0}, {1, 1}, {40, 140}, {40, 560});
    label(two, "", 22, TextAnchor::UpperCenter, pal::kInk);

    Object& infoBtn = placed(info, "InfoBtn", {1, 0}, {240, 72}, {-140, 60});
    button(infoBtn, "NEXT", "InfoBtnTxt", 24, pal::kAccent, pal::kInk);
    Object& back = placed(info, "BackBtn", {0, 1}, {64, 64}, {40, -40});
    button(back, "<", "", 30, pal::kNavyLight, pal::kWhiteText, 32);
}

}  // namespace survexa
