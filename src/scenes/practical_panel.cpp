// The instrument panel (TSCanvas, landscape 960x540): the housing with the LCD display of 24 cells
// and four soft-key labels on the left, the soft keys under it, the keypad with FUNC, the arrows
// and ENT on the right, the hint panel, the selection image with its animation, and the TS info
// panel over the keypad (and over the levelling view); then the five exercise controller objects.
//
// Sections: layout constants; keys; the display; the keypad; the panels; the controller objects.
#include <array>

#include "navigation/exercises.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

namespace {

// ---- layout constants (canvas units, origin bottom-left) ----

constexpr std::array kColumns{
    std::array{"HeadingOne", "MainOne", "MainTwo", "MainThree", "MainFour", "MainFive"},
    std::array{"HeadingTwo", "SecondOne", "SecondTwo", "SecondThree", "SecondFour", "SecondFive"},
    std::array{"HeadingThree", "ThirdOne", "ThirdTwo", "ThirdThree", "ThirdFour", "ThirdFive"},
    std::array{"HeadingFour", "LastOne", "LastTwo", "LastThree", "LastFour", "LastFive"},
};
constexpr std::array kColumnWidths{185.0f, 135.0f, 80.0f, 100.0f};

constexpr Vec2 kLcdSize{520, 262};
constexpr Vec2 kLcdCentre{305, 326};
constexpr float kLcdInset = 10;
constexpr float kRowHeight = 32;
constexpr float kSoftLabelWidth = (kLcdSize.x - 2 * kLcdInset) / 4;

constexpr Color kHousing{0.84f, 0.85f, 0.82f, 1};
constexpr Color kPlate{0.17f, 0.18f, 0.21f, 1};
constexpr Color kBezel{0.07f, 0.07f, 0.08f, 1};
constexpr Color kLcd{0.69f, 0.77f, 0.63f, 1};
constexpr Color kLcdShade{0.60f, 0.68f, 0.55f, 1};
constexpr Color kLcdInk{0.08f, 0.11f, 0.08f, 1};
constexpr Color kCaption{0.93f, 0.93f, 0.90f, 1};

// The centre of a display row (0 = heading) in the LCD's own units.
constexpr float rowCentre(int row) { return kLcdSize.y - 8 - kRowHeight * (row + 0.5f); }
// The selection highlight sits over column 1 of a row.
constexpr float kSelectionWidth = 250;
constexpr Vec3 selectionAt(int row) { return {kLcdInset + kSelectionWidth / 2, rowCentre(row), 0}; }

// ---- keys ----

// Dark rubber keys; the colour block tints the key face, so the cue colours it red.
ColorBlock keyColors() {
    ColorBlock block;
    block.normalColor = {0.16f, 0.14f, 0.14f, 1};
    block.highlightedColor = {0.24f, 0.22f, 0.22f, 1};
    block.pressedColor = {0.45f, 0.43f, 0.43f, 1};
    block.selectedColor = block.highlightedColor;
    block.disabledColor = {0.16f, 0.14f, 0.14f, 0.5f};
    return block;
}

Object& key(Object& parent, const char* name, const char* caption, Vec2 centre, Vec2 size = {100, 56},
            int fontSize = 20) {
    Object& k = placed(parent, name, {0, 0}, size, centre);
    Button& b = button(k, caption, "", fontSize, kWhite, kCaption, 9);
    b.colors = keyColors();
    return k;
}

Object& arrowKey(Object& parent, const char* name, const char* picture, Vec2 centre) {
    Object& k = key(parent, name, "", centre);
    fill(placed(k, "", {0.5f, 0.5f}, {30, 30}), kCaption, picture).raycastTarget = false;
    return k;
}

// ---- the display ----

void buildDisplay(Object& panel) {
    Object& bezel = placed(panel, "", {0, 0}, kLcdSize + Vec2(20, 20), kLcdCentre);
    rounded(bezel, kBezel, 10).raycastTarget = false;
    Object& screen = placed(panel, "", {0, 0}, kLcdSize, kLcdCentre);
    fill(screen, kLcd).raycastTarget = false;

    // The display picture lies under the cells, clear until a page shows a picture.
    Object& picture = stretched(screen, "DisplayPanelImage", {0, 0}, {1, 1}, {4, 4}, {4, 4});
    Image& image = fill(picture, {1, 1, 1, 0});
    image.raycastTarget = false;
    image.preserveAspect = true;

    // The soft-key strip and its divider.
    fill(placed(screen, "", {0, 0}, {kLcdSize.x - 2 * kLcdInset, 2}, {kLcdSize.x / 2, 40}), kLcdShade)
        .raycastTarget = false;

    Object& selection = placed(screen, "SelectionImage", {0, 0}, {kSelectionWidth, kRowHeight - 2},
                               Vec2(selectionAt(2)));
    fill(selection, {0.08f, 0.11f, 0.08f, 0.28f}).raycastTarget = false;
    selection.setActive(false);
    auto& animator = selection.add<Animator>();
    const std::pair<const char*, int> moves[] = {
        {"ChangeSelection2", 3}, {"ChangeSelection3", 4}, {"ChangeSelection4", 5}, {"BackToOne", 2}};
    for (const auto& [trigger, row] : moves) {
        AnimationTrack track;
        track.target = &selection;
        track.property = AnimatedProperty::Position;
        track.to = selectionAt(row);
        track.duration = 0.12f;
        animator.onTrigger(trigger, AnimationClip{trigger, {track}});
    }

    float left = kLcdInset;
    for (size_t column = 0; column < kColumns.size(); ++column) {
        const float width = kColumnWidths[column];
        for (int row = 0; row < 6; ++row) {
            Object& cell = placed(screen, kColumns[column][static_cast<size_t>(row)], {0, 0}, {width - 4, kRowHeight},
                                  {left + width / 2, rowCentre(row)});
            Text& text = label(cell, "", 20, TextAnchor::MiddleLeft, kLcdInk,
                               row == 0 ? FontStyle::Bold : FontStyle::Normal);
            text.setWrap(false);
        }
        left += width;
    }
    const char* softLabels[] = {"F1", "F2", "F3", "F4"};
    for (int i = 0; i < 4; ++i) {
        const Vec2 centre{kLcdInset + kSoftLabelWidth * (i + 0.5f), 20};
        rounded(placed(screen, "", {0, 0}, {kSoftLabelWidth - 10, 28}, centre), kLcdShade, 4).raycastTarget = false;
        Object& soft = placed(screen, softLabels[i], {0, 0}, {kSoftLabelWidth - 10, 28}, centre);
        label(soft, "", 17, TextAnchor::MiddleCenter, kLcdInk, FontStyle::Bold).setWrap(false);
    }
}

// ---- the keypad ----

void buildKeys(Object& panel) {
    // Soft keys right under their labels.
    const char* softKeys[] = {"FOne", "FTwo", "FThree", "FFour"};
    const char* softCaptions[] = {"F1", "F2", "F3", "F4"};
    const float lcdLeft = kLcdCentre.x - kLcdSize.x / 2;
    for (int i = 0; i < 4; ++i)
        key(panel, softKeys[i], softCaptions[i], {lcdLeft + kLcdInset + kSoftLabelWidth * (i + 0.5f), 132}, {108, 58},
            22);

    // The keypad: ESC FUNC BS / SFT and up / left down right / ENT.
    key(panel, "Escape", "ESC", {650, 432});
    key(panel, "Function", "FUNC", {765, 432});
    key(panel, "BackSpace", "BS", {880, 432});
    key(panel, "Shift", "SFT", {650, 362});
    arrowKey(panel, "Top", "panel_arrow_up", {765, 362});
    arrowKey(panel, "Left", "panel_arrow_left", {650, 292});
    arrowKey(panel, "Bottom", "panel_arrow_down", {765, 292});
    arrowKey(panel, "Right", "panel_arrow_right", {880, 292});
    key(panel, "Enter", "ENT", {765, 212}, {330, 62}, 24);
}

}  // namespace

void buildInstrumentPanel(Scene& scene) {
    Object& panel = canvas(scene, "TSCanvas", 20, {960, 540});
    panel.setActive(false);
    fill(stretched(panel, ""), kHousing);
    Object& plate = placed(panel, "", {0, 0}, {930, 462}, {480, 246});
    rounded(plate, kPlate, 18);
    label(placed(panel, "", {0, 0}, {300, 40}, {180, 508}), "SURVEXA", 26, TextAnchor::MiddleLeft, pal::kNavy,
          FontStyle::Bold);
    label(placed(panel, "", {0, 0}, {340, 40}, {770, 508}), "ST-5  TOTAL STATION", 20, TextAnchor::MiddleRight,
          pal::kNavy, FontStyle::Bold);
    label(placed(panel, "", {0, 0}, {520, 40}, {305, 62}), "ELECTRONIC TOTAL STATION  \u00b7  2\" ANGLE  \u00b7  EDM",
          15, TextAnchor::MiddleCenter, {0.62f, 0.64f, 0.68f, 1});

    buildDisplay(panel);
    buildKeys(panel);

    // ---- the panels ----

    // The hint, under the keypad.
    Object& hint = placed(panel, "HintPanel", {0, 0}, {330, 100}, {765, 100});
    rounded(hint, pal::kAccent, 12).raycastTarget = false;
    label(stretched(hint, "", {0, 0}, {1, 1}, {14, 8}, {14, 8}), "Press the key shown in red", 22,
          TextAnchor::MiddleCenter, pal::kInk, FontStyle::Bold);

    // The levelling view lies over the whole panel, under the TS info panel (practical_levelling.cpp).
    stretched(panel, "TiltCanvas").setActive(false);

    // The TS info panel: a message card over the keypad, leaving the display, the soft keys and
    // ENT in view.
    Object& tsInfo = placed(panel, "TSInfoCanvas", {0, 0}, {344, 224}, {765, 362});
    tsInfo.setActive(false);
    rounded(tsInfo, pal::kPaper, 16);
    rounded(placed(tsInfo, "", {0.5f, 1}, {300, 6}, {0, -12}), pal::kAccent, 3).raycastTarget = false;
    Object& message = stretched(tsInfo, "TSInfoText", {0, 0}, {1, 1}, {18, 72}, {18, 18});
    label(message, "", 19, TextAnchor::MiddleCenter, pal::kInk);
    Object& ok = placed(tsInfo, "TSInfoBtn", {0.5f, 0}, {170, 50}, {0, 38});
    button(ok, "OK", "", 22, pal::kNavy, pal::kWhiteText, 12);
}

void buildExerciseControllers(Scene& scene) {
    for (const ExerciseInfo& exercise : kExercises) {
        Object& controller = scene.create(std::string(exercise.controller));
        controller.setActive(false);
        controller.add<AudioSource>();
    }
}

}  // namespace survexa
