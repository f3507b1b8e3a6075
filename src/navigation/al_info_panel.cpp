/*
 * Steps an introduction panel through its pages with one button. onStart writes the first page
 * itself and stores the later page as a callback, and ButtonClick runs the callback at pointer or,
 * at the end, swaps the panel for AutoLevel.
 */
#include "navigation/al_info_panel.h"

namespace survexa {

alInfoPanelTS::alInfoPanelTS() {
    expose({
        SURVEXA_CALLABLE(alInfoPanelTS, ButtonClick),
        SURVEXA_CALLABLE(alInfoPanelTS, SkipButton),
        SURVEXA_CALLABLE(alInfoPanelTS, playSound),
    });
}

void alInfoPanelTS::onStart() {
    SetupOne();
    settersMethods.push_back([this] { SetupTwo(); });
    pointer = 0;
}

void alInfoPanelTS::SetupOne() {
    if (HeadingText) HeadingText->setText("USE");
    if (ImageText)
        ImageText->setText(
            "A Total Station is an all purpose surveying tool,it is a powerful instrument which can be used to do the "
            "job of  an autolevel, a theodolite and many other surveying instruments");
}

void alInfoPanelTS::SetupTwo() {
    if (ImageText)
        ImageText->setText("To fully master a TOTALSTATION we must first learn to use different parts of it.");
    if (HeadingText) HeadingText->setText("PARTS");
    playSound();
}

void alInfoPanelTS::ButtonClick() {
    // The 1 is the number of stored page actions, so another page means changing it here and in
    // the label test below. First click: pointer 0 runs SetupTwo, becomes 1 and the label turns to
    // LEARN. Second click: pointer 1 closes the panel.
    if (pointer == 1) {
        if (ImageAndTextPanel) ImageAndTextPanel->setActive(false);
        if (AutoLevel) AutoLevel->setActive(true);
    } else if (pointer >= 0 && pointer < static_cast<int>(settersMethods.size())) {
        settersMethods[static_cast<size_t>(pointer)]();
        ++pointer;
    }
    if (pointer == 1 && ButtonText) ButtonText->setText("LEARN");
    playSound();
}

void alInfoPanelTS::SkipButton() {
    if (AutoLevel) AutoLevel->setActive(true);
    if (ImageAndTextPanel) ImageAndTextPanel->setActive(false);
    playSound();
}

void alInfoPanelTS::playSound() {
    if (source) source->playOneShot(clip);
}

void audioScript::onStart() {
    if (source) source->playOneShot(clip);
}

// The wording is not taken from the exercise table, so a changed heading there does not reach this
// label.
void TextChangeTS::onStart() {
    if (SOText) SOText->setText("SETTING OUT");
}

}  // namespace survexa
