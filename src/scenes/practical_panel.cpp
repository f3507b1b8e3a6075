// The instrument panel (TSCanvas, landscape): the display of 24 cells and four soft-key labels,
// the 13 keys, the hint panel, the selection image and the TS info panel; and the five exercise
// controller objects.
#include <array>

#include "platform/animation.h"
#include "platform/audio.h"
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

namespace {

constexpr std::array kColumns{
    std::array{"HeadingOne", "MainOne", "MainTwo", "MainThree", "MainFour", "MainFive"},
    std::array{"HeadingTwo", "SecondOne", "SecondTwo", "SecondThree", "SecondFour", "SecondFive"},
    std::array{"HeadingThree", "ThirdOne", "ThirdTwo", "ThirdThree", "ThirdFour", "ThirdFive"},
    std::array{"HeadingFour", "LastOne", "LastTwo", "LastThree", "LastFour", "LastFive"},
};

ColorBlock keyColors() {
    ColorBlock block;
    block.normalColor = {0.16f, 0.14f, 0.14f, 1};
    block.highlightedColor = {0.24f, 0.22f, 0.22f, 1};
    block.pressedColor = {0.45f, 0.43f, 0.43f, 1};
    block.selectedColor = block.highlightedColor;
    return block;
}

void key(Object& parent, const char* name, const char* caption, Vec2 anchor, Vec2 size, Vec2 offset) {
    Object& k = placed(parent, name, anchor, size, offset);
    Button& b = button(k, caption, "", 18, kWhite, pal::kWhiteText, 8);
    b.colors = keyColors();
}

}  // namespace

void buildInstrumentPanel(Scene& scene) {
    Object& panel = canvas(scene, "TSCanvas", 20, {960, 540});
    panel.setActive(false);
    Object& housing = stretched(panel, "");
    fill(housing, {0.90f, 0.90f, 0.87f, 1});

    // The display.
    Object& screen = placed(panel, "Display", {0.5f, 1}, {600, 270}, {0, -160});
    fill(screen, {0.70f, 0.80f, 0.66f, 1});
    Object& picture = stretched(screen, "DisplayPanelImage", {0, 0}, {1, 1}, {6, 6}, {6, 6});
    fill(picture, {1, 1, 1, 0}).raycastTarget = false;
    const float cellWidth = 145, rowHeight = 36;
    for (size_t column = 0; column < kColumns.size(); ++column)
        for (size_t row = 0; row < 6; ++row) {
            Object& cell = placed(screen, kColumns[column][row], {0, 1}, {cellWidth, rowHeight},
                                  {12 + cellWidth * (column + 0.5f), -8 - rowHeight * (row + 0.5f)});
            label(cell, "", 20, TextAnchor::MiddleLeft, pal::kInk, row == 0 ? FontStyle::Bold : FontStyle::Normal);
        }
    const char* softLabels[] = {"F1", "F2", "F3", "F4"};
    for (int i = 0; i < 4; ++i) {
        Object& soft = placed(screen, softLabels[i], {0, 0}, {cellWidth, 34}, {12 + cellWidth * (i + 0.5f), 22});
        label(soft, "", 18, TextAnchor::MiddleCenter, pal::kInk, FontStyle::Bold);
    }
    Object& selection = placed(screen, "SelectionImage", {0, 1}, {300, rowHeight}, {12 + 150, -8 - rowHeight * 2.5f});
    fill(selection, {0.1f, 0.1f, 0.1f, 0.25f}).raycastTarget = false;
    selection.setActive(false);
    selection.add<Animator>();

    // The keys: soft keys under the display, the rest beside it.
    const char* softKeys[] = {"FOne", "FTwo", "FThree", "FFour"};
    const char* softCaptions[] = {"F1", "F2", "F3", "F4"};
    for (int i = 0; i < 4; ++i) key(panel, softKeys[i], softCaptions[i], {0.5f, 0}, {120, 56}, {-225.0f + 150 * i, 170});
    key(panel, "Function", "FUNC", {0.5f, 0}, {120, 56}, {-225, 90});
    key(panel, "Shift", "SFT", {0.5f, 0}, {120, 56}, {-75, 90});
    key(panel, "BackSpace", "BS", {0.5f, 0}, {120, 56}, {75, 90});
    key(panel, "Escape", "ESC", {0.5f, 0}, {120, 56}, {225, 90});
    key(panel, "Top", "\u25B2", {1, 0}, {70, 56}, {-120, 230});
    key(panel, "Bottom", "\u25BC", {1, 0}, {70, 56}, {-120, 110});
    key(panel, "Left", "\u25C0", {1, 0}, {70, 56}, {-195, 170});
    key(panel, "Right", "\u25B6", {1, 0}, {70, 56}, {-45, 170});
    key(panel, "Enter", "ENT", {1, 0}, {145, 56}, {-120, 40});

    Object& hint = placed(panel, "HintPanel", {0, 0}, {230, 150}, {125, 150});
    rounded(hint, pal::kNavy, 12).raycastTarget = false;
    label(stretched(hint, "", {0, 0}, {1, 1}, {10, 10}, {10, 10}), "Press the key shown in red", 20,
          TextAnchor::MiddleCenter, pal::kWhiteText);

    // The TS info panel, a message over the instrument panel.
    Object& tsInfo = stretched(panel, "TSInfoCanvas");
    tsInfo.setActive(false);
    fill(tsInfo, pal::kShade);
    Object& card = placed(tsInfo, "", {0.5f, 0.5f}, {620, 260});
    rounded(card, pal::kPaper, 16);
    label(stretched(card, "TSInfoText", {0, 0}, {1, 1}, {24, 90}, {24, 20}), "", 24, TextAnchor::MiddleCenter, pal::kInk);
    Object& ok = placed(card, "TSInfoBtn", {0.5f, 0}, {200, 60}, {0, 50});
    button(ok, "OK", "", 24, pal::kAccent, pal::kInk);
}

void buildExerciseControllers(Scene& scene) {
    for (const char* name : {"StationOrientationController", "ObservationController", "ResectionController",
                             "SettingOutController", "TiltController"}) {
        Object& controller = scene.create(name);
        controller.setActive(false);
        controller.add<AudioSource>();
    }
}

}  // namespace survexa
