#pragma once
// The instrument panel that every exercise drives: the display (24 cells in four columns of a
// heading and five rows, and four soft-key labels), the 13 keys, the cue colours and colour steps,
// the key click, the hint panel, the selection image, the TS info panel and the return to the
// information canvas.
//
// Sections: display pages; the shared pages; the panel controller base.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {

// The colour of a cued key.
inline constexpr Color kCueColor{0.8f, 0.2f, 0.22f, 1.0f};

// ---- display pages ----

// One full assignment of the display: the literal of every cell, heading row first, then rows 1
// to 5, each from column 1 to column 4; and the soft-key labels F1 to F4. A cell left out is the
// empty text.
struct DisplayPage {
    std::array<std::array<std::string_view, 4>, 6> rows{};
    std::array<std::string_view, 4> softKeys{};
};

// ---- the shared pages ----
namespace pages {
// Page 1 of every exercise, written by the set-up.
extern const DisplayPage kStartPage;
// The measurement page, page 2 of every exercise.
extern const DisplayPage kMeasurementPage;
// The measurement page with its second set of soft keys.
extern const DisplayPage kMeasurementPageTwo;
// The coordinate menu: "Stn.Orientation", "Observation", "EDM".
extern const DisplayPage kCoordinateMenuPage;
}  // namespace pages

// ---- the panel controller base ----

// A step counter of an exercise: it never goes back, except that, where `endsAtZero`, the end
// of the exercise sets it to 0, where it then stays.
struct StepCounter {
    const char* name;
    long value;
    bool endsAtZero = false;
};

// What every exercise controller holds and does with the panel. The scene sets the references;
// each exercise connects its own keys and keeps its own step counters.
class InstrumentPanelController : public Behaviour {
public:
    // The key click.
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;

    // Panels.
    Object* HintPanel = nullptr;
    Object* InfoCanvas = nullptr;
    Object* InfoStart = nullptr;
    Object* InfoEnd = nullptr;
    Object* TSCanvas = nullptr;
    Object* TSInfoCanvas = nullptr;
    Object* Canvas = nullptr;  // the control overlay; no exercise touches it
    Text* TSInfoText = nullptr;
    Button* TSInfoBtn = nullptr;
    Object* SelectionImage = nullptr;

    // The 13 keys.
    Button* FOne = nullptr;
    Button* FTwo = nullptr;
    Button* FThree = nullptr;
    Button* FFour = nullptr;
    Button* Left = nullptr;
    Button* Right = nullptr;
    Button* Top = nullptr;
    Button* Bottom = nullptr;
    Button* BackSpace = nullptr;
    Button* Shift = nullptr;
    Button* Function = nullptr;
    Button* Escape = nullptr;
    Button* Enter = nullptr;

    // The display cells, column by column, and the soft-key labels.
    Text* HeadingOne = nullptr;
    Text* MainOne = nullptr;
    Text* MainTwo = nullptr;
    Text* MainThree = nullptr;
    Text* MainFour = nullptr;
    Text* MainFive = nullptr;
    Text* HeadingTwo = nullptr;
    Text* SecondOne = nullptr;
    Text* SecondTwo = nullptr;
    Text* SecondThree = nullptr;
    Text* SecondFour = nullptr;
    Text* SecondFive = nullptr;
    Text* HeadingThree = nullptr;
    Text* ThirdOne = nullptr;
    Text* ThirdTwo = nullptr;
    Text* ThirdThree = nullptr;
    Text* ThirdFour = nullptr;
    Text* ThirdFive = nullptr;
    Text* HeadingFour = nullptr;
    Text* LastOne = nullptr;
    Text* LastTwo = nullptr;
    Text* LastThree = nullptr;
    Text* LastFour = nullptr;
    Text* LastFive = nullptr;
    Text* F1 = nullptr;
    Text* F2 = nullptr;
    Text* F3 = nullptr;
    Text* F4 = nullptr;

    // The number of the display page shown; what each value means is the exercise's.
    std::int32_t page = 0;
    // The cue colour and the plain key colour.
    Color pressColor = kCueColor;
    Color unpressedColor{0, 0, 0, 0};

    // The exercise's step counters (none here), for checks that steps only move forward.
    virtual std::vector<StepCounter> stepCounters() const { return {}; }

    // The key click: plays `clip` once on `source`.
    void playSound();

    // The cell of a display row (0 = heading, 1..5) and column (0..3).
    Text* cell(int row, int column) const;
    // The label of soft key 0..3.
    Text* softKey(int index) const;

    // The fields by name, in declaration order, so that a scene binds them in one loop.
    struct KeyField {
        const char* name;
        Button* InstrumentPanelController::*member;
    };
    struct TextField {
        const char* name;
        Text* InstrumentPanelController::*member;
    };
    static const std::array<KeyField, 13>& keyFields();
    static const std::array<TextField, 28>& textFields();  // 24 cells column by column, then F1..F4

protected:
    InstrumentPanelController();

    // Sets all 24 cells and the four labels; nothing of the previous page remains.
    void writePage(const DisplayPage& displayPage);

    // The start every exercise shares: page 1 on the start page, the two colours, the keys'
    // blocks saved, F1 cued and the TS info panel's text.
    struct SavedBlock {
        const Button* key;
        ColorBlock* block;
    };
    void openStartPage(std::initializer_list<SavedBlock> blocks, ColorBlock& fOneBlock, std::string_view infoText);
    // The first F1 press on the start page: F1's cue moves to `next`, the hint goes and the
    // measurement page shows as page 2.
    void leaveStartPage(ColorBlock& fOneBlock, Button* next, ColorBlock& nextBlock);

    // The two colours: the plain colour is cleared, then parsed from its colour text.
    void setColours();
    // Copies the key's current colour block into its saved block.
    static void saveBlock(const Button* key, ColorBlock& block);
    // Colour steps: each edits the saved block, then assigns the whole block to the key.
    void cue(Button* key, ColorBlock& block);             // normal colour
    void cueBoth(Button* key, ColorBlock& block);         // normal and highlighted colours
    void cueHighlighted(Button* key, ColorBlock& block);  // highlighted colour
    void clearCue(Button* key, ColorBlock& block);        // both back to the plain colour
    static void assign(Button* key, const ColorBlock& block);

    // Adds a click listener to a key (or the TS info button) that calls the handler.
    template <class Controller>
    void connect(Button* key, void (Controller::*handler)()) {
        if (key) key->addListener([this, handler] { (static_cast<Controller*>(this)->*handler)(); });
    }

    // The end of an exercise: the panel closes and the information canvas shows its closing
    // section, in portrait.
    void returnToInformationCanvas();
    void setPortrait();

    static void show(Object* object);
    static void hide(Object* object);
    static void fire(Animator* animator, const char* trigger);
    void setInfoText(std::string_view text);
};

}  // namespace survexa
