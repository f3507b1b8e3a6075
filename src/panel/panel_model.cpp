/*
 * Holds the shared display pages and the steps exercises use to fill the display, colour keys and
 * switch canvases. An exercise starts with openStartPage, which sets the colours and copies the
 * keys' colour blocks; later cue steps edit those copies and assign them back whole. Text reaches
 * the display through one ordered field table, so that order and the index arithmetic in cell and
 * softKey must change together. Null keys, texts, objects and animators are skipped.
 */
#include "panel/panel_model.h"

#include <string>

#include "platform/engine.h"

namespace survexa {

namespace pages {

const DisplayPage kStartPage{
    {{
        {"VER001", "", "", "Marlowick"},
        {},
        {},
        {"No.", "xxx xxx xxx", "", ""},
        {"VER", "xxx-xxx", "", ""},
        {"JOB", "JOB1", "", ""},
    }},
    {"MEAS", "", "MEM", "CNFG"},
};

const DisplayPage kMeasurementPage{
    {{
        {"Meas", "", "PC", "-30"},
        {"", "", "ppm", "0"},
        {},
        {"S", "", "", ""},
        {"ZA", "80 30 15", "", ""},
        {"HAR", "120 10 00", "", "P1"},
    }},
    {"DIST", "SHV", "0SET", "COORD"},
};

const DisplayPage kMeasurementPageTwo{
    {{
        {"Meas", "", "PC", "-30"},
        {"", "", "ppm", "0"},
        {},
        {"S", "", "", ""},
        {"ZA", "80 30 15", "", ""},
        {"HAR", "120 10 00", "", "P2"},
    }},
    {"MENU", "TILT", "HANG", "EDM"},
};

const DisplayPage kCoordinateMenuPage{
    {{
        {"Coord", "", "", ""},
        {},
        {"Stn.Orientation", "", "", ""},
        {"Observation", "", "", ""},
        {"EDM", "", "", ""},
        {},
    }},
    {"", "", "", ""},
};

}  // namespace pages

using Self = InstrumentPanelController;

// Built on the first call and shared by all controllers. The entries are member pointers, so they
// name fields rather than one panel's keys and need an object to be applied to.
const std::array<Self::KeyField, 13>& InstrumentPanelController::keyFields() {
    static const std::array<KeyField, 13> fields{{
        {"FOne", &Self::FOne},
        {"FTwo", &Self::FTwo},
        {"FThree", &Self::FThree},
        {"FFour", &Self::FFour},
        {"Left", &Self::Left},
        {"Right", &Self::Right},
        {"Top", &Self::Top},
        {"Bottom", &Self::Bottom},
        {"BackSpace", &Self::BackSpace},
        {"Shift", &Self::Shift},
        {"Function", &Self::Function},
        {"Escape", &Self::Escape},
        {"Enter", &Self::Enter},
    }};
    return fields;
}

// The order carries meaning: six entries for each column, heading first, then the soft-key labels
// from index 24. A moved entry still compiles but sends page text to the wrong place.
const std::array<Self::TextField, 28>& InstrumentPanelController::textFields() {
    static const std::array<TextField, 28> fields{{
        {"HeadingOne", &Self::HeadingOne},
        {"MainOne", &Self::MainOne},
        {"MainTwo", &Self::MainTwo},
        {"MainThree", &Self::MainThree},
        {"MainFour", &Self::MainFour},
        {"MainFive", &Self::MainFive},
        {"HeadingTwo", &Self::HeadingTwo},
        {"SecondOne", &Self::SecondOne},
        {"SecondTwo", &Self::SecondTwo},
        {"SecondThree", &Self::SecondThree},
        {"SecondFour", &Self::SecondFour},
        {"SecondFive", &Self::SecondFive},
        {"HeadingThree", &Self::HeadingThree},
        {"ThirdOne", &Self::ThirdOne},
        {"ThirdTwo", &Self::ThirdTwo},
        {"ThirdThree", &Self::ThirdThree},
        {"ThirdFour", &Self::ThirdFour},
        {"ThirdFive", &Self::ThirdFive},
        {"HeadingFour", &Self::HeadingFour},
        {"LastOne", &Self::LastOne},
        {"LastTwo", &Self::LastTwo},
        {"LastThree", &Self::LastThree},
        {"LastFour", &Self::LastFour},
        {"LastFive", &Self::LastFive},
        {"F1", &Self::F1},
        {"F2", &Self::F2},
        {"F3", &Self::F3},
        {"F4", &Self::F4},
    }};
    return fields;
}

InstrumentPanelController::InstrumentPanelController() {
    expose({
        SURVEXA_CALLABLE(InstrumentPanelController, playSound),
    });
}

void InstrumentPanelController::playSound() {
    if (source) source->playOneShot(clip);
}

Text* InstrumentPanelController::cell(int row, int column) const {
    // Columns lie six entries apart: row 2 of column 1 is 1 * 6 + 2 = 8, which is SecondTwo.
    // Nothing checks the range, so callers must keep to rows 0..5 and columns 0..3.
    return this->*textFields()[static_cast<size_t>(column * 6 + row)].member;
}

Text* InstrumentPanelController::softKey(int index) const {
    // The labels follow the 24 cells, so index 3 reads entry 27, F4.
    return this->*textFields()[static_cast<size_t>(24 + index)].member;
}

void InstrumentPanelController::writePage(const DisplayPage& displayPage) {
    // Empty cells are written too, which is what clears the previous page. Pages are stored row by
    // row and the field table column by column; cell() translates between them.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 4; ++column)
            if (Text* text = cell(row, column))
                text->setText(std::string(displayPage.rows[static_cast<size_t>(row)][static_cast<size_t>(column)]));
    for (int i = 0; i < 4; ++i)
        if (Text* label = softKey(i)) label->setText(std::string(displayPage.softKeys[static_cast<size_t>(i)]));
}

void InstrumentPanelController::openStartPage(std::initializer_list<SavedBlock> blocks, ColorBlock& fOneBlock,
                                              std::string_view infoText) {
    page = 1;
    writePage(pages::kStartPage);
    setColours();
    // Saving must come before the cue. Cueing first would assign an unfilled block to F1 and then
    // copy that back as its saved one. The caller therefore has to list F1 here too.
    for (const SavedBlock& saved : blocks) saveBlock(saved.key, *saved.block);
    cue(FOne, fOneBlock);
    setInfoText(infoText);
}

// The caller picks the key that receives the cue: F4 in observation, Function in resection. The
// page is not checked here, so callers do that before the call.
void InstrumentPanelController::leaveStartPage(ColorBlock& fOneBlock, Button* next, ColorBlock& nextBlock) {
    clearCue(FOne, fOneBlock);
    cue(next, nextBlock);
    hide(HintPanel);
    writePage(pages::kMeasurementPage);
    page = 2;
}

void InstrumentPanelController::setColours() {
    unpressedColor = {0, 0, 0, 0};
    tryParseHtmlColor("#292424", unpressedColor);
    pressColor = kCueColor;
}

void InstrumentPanelController::saveBlock(const Button* key, ColorBlock& block) {
    if (key) block = key->colors;
}

void InstrumentPanelController::assign(Button* key, const ColorBlock& block) {
    if (key) key->colors = block;
}

void InstrumentPanelController::cue(Button* key, ColorBlock& block) {
    // The highlighted colour is left as it is, so one set by an earlier step stays in the block.
    block.normalColor = pressColor;
    assign(key, block);
}

void InstrumentPanelController::cueBoth(Button* key, ColorBlock& block) {
    block.normalColor = pressColor;
    block.highlightedColor = pressColor;
    assign(key, block);
}

void InstrumentPanelController::cueHighlighted(Button* key, ColorBlock& block) {
    block.highlightedColor = pressColor;
    assign(key, block);
}

void InstrumentPanelController::clearCue(Button* key, ColorBlock& block) {
    // Both colours become the shared plain colour, not the ones the key had when its block was
    // saved; the block's other settings stay as saved.
    block.normalColor = unpressedColor;
    block.highlightedColor = unpressedColor;
    assign(key, block);
}

void InstrumentPanelController::returnToInformationCanvas() {
    hide(TSCanvas);
    show(InfoCanvas);
    hide(InfoStart);
    show(InfoEnd);
    setPortrait();
}

void InstrumentPanelController::setPortrait() { engine().screen().setOrientation(Orientation::Portrait); }

void InstrumentPanelController::show(Object* object) {
    if (object) object->setActive(true);
}

void InstrumentPanelController::hide(Object* object) {
    if (object) object->setActive(false);
}

void InstrumentPanelController::fire(Animator* animator, const char* trigger) {
    if (animator) animator->setTrigger(trigger);
}

void InstrumentPanelController::setInfoText(std::string_view text) {
    if (TSInfoText) TSInfoText->setText(std::string(text));
}

}  // namespace survexa
