#pragma once
// The parts explorer: one of seven parts of the instrument is selected at a time; the selected
// part glows, every other part is dark, and the part's title and description are shown.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"
#include "platform/text.h"

namespace survexa {

class SelectorColorTS : public Behaviour {
public:
    SelectorColorTS();

    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;  // click sound

    Object* pitchScrew = nullptr;        // crosshair focus knob
    Object* focusScrew = nullptr;        // optical focus knob
    Object* tangentialScrewH = nullptr;  // horizontal motion screw
    Object* tangentialScrewV = nullptr;  // vertical motion screw
    Object* bubble = nullptr;            // the bubble level, two pieces
    Object* bubble2 = nullptr;
    Object* level = nullptr;     // laser plummet
    Object* gunSight = nullptr;  // collimator

    Material* GlowMaterial = nullptr;
    Material* MainBlack = nullptr;

    Text* TitleText = nullptr;
    Text* BodyText = nullptr;

    std::vector<std::string> BodyTextstring;

    void SelectPitchScrew();
    void SelectFocusScrew();
    void SelectHTangentialScrew();
    void SelectBubble();
    void SelectGun();
    void SelectLevelScrew();
    void SelectVTangentialScrew();
    void playSound();
    void backButtonClicked();

protected:
    void onStart() override;

private:
    // Shows the title and description and gives the parts of the row the glow, all others dark.
    void select(const char* title, size_t description, std::initializer_list<Object*> glowing);
    void give(Object* part, Material* material);
};

}  // namespace survexa
