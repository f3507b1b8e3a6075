/*
 * Shows one instrument part at a time by swapping materials and texts. The seven Select methods
 * differ only in the title, text index and glowing parts they hand to select, which repaints all
 * eight objects and plays the click. Because each selection repaints everything, no previous
 * choice has to be remembered. onStart must run first, as it fills the texts that the indexes
 * refer to.
 */
#include "parts_explorer/selector_color.h"

#include <algorithm>

#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

SelectorColorTS::SelectorColorTS() {
    expose({
        SURVEXA_CALLABLE(SelectorColorTS, SelectPitchScrew),
        SURVEXA_CALLABLE(SelectorColorTS, SelectFocusScrew),
        SURVEXA_CALLABLE(SelectorColorTS, SelectHTangentialScrew),
        SURVEXA_CALLABLE(SelectorColorTS, SelectBubble),
        SURVEXA_CALLABLE(SelectorColorTS, SelectGun),
        SURVEXA_CALLABLE(SelectorColorTS, SelectLevelScrew),
        SURVEXA_CALLABLE(SelectorColorTS, SelectVTangentialScrew),
        SURVEXA_CALLABLE(SelectorColorTS, playSound),
        SURVEXA_CALLABLE(SelectorColorTS, backButtonClicked),
    });
}

// A part that is null or has no MeshRenderer is skipped, so a scene may leave some out.
void SelectorColorTS::give(Object* part, Material* material) {
    if (!part) return;
    if (auto* renderer = part->get<MeshRenderer>()) renderer->material = material;
}

void SelectorColorTS::onStart() {
    // The position is the index used by the Select methods, for example 3 for the bubble level, so
    // insert or reorder texts only together with those numbers. Whatever the list held before is
    // replaced.
    BodyTextstring = {
        "A knob to adjust the view of the crosshairs to suit an individual's vision",
        "A large knob to adjust the view of an object seen through the eyepiece",
        "A knob to HORIZONTALLY rotate the WHOLE INSTRUMENT in a controlled way(it is basically used to get the "
        "target at the centre of the crosshair)",
        "A spirit level that tells when the totalstation itself is levelled",
        "Used to quickly align the totalstation with a distant object",
        "To quickly and accuratly place the instrument over the survey point, basically it shoots a laser to the "
        "ground, some old total station have an OPTICAL PLUMMET which has a lens with crosshair which allows you to "
        "look at the ground.",
        "A knob to rotate the TELESCOPE VERTICALLY in a controlled way(it is basically used to get the target at the "
        "centre of the crosshair)",
    };
    // Title and text match SelectPitchScrew, but this opening state is set without the click
    // sound.
    if (TitleText) TitleText->setText("CROSSHAIR FOCUS");
    if (BodyText) BodyText->setText(BodyTextstring[0]);
    // The second bubble piece and the vertical motion screw keep the scene's material until the
    // first selection.
    give(pitchScrew, GlowMaterial);
    for (Object* part : {focusScrew, tangentialScrewH, bubble, gunSight, level}) give(part, MainBlack);
}

// An index past the end of the texts changes the title and keeps the old body text, as happens
// before onStart has filled the list.
void SelectorColorTS::select(const char* title, size_t description, std::initializer_list<Object*> glowing) {
    if (TitleText) TitleText->setText(title);
    if (BodyText && description < BodyTextstring.size()) BodyText->setText(BodyTextstring[description]);
    // A new part has to join this row, or it would neither glow nor go dark. After SelectGun, for
    // example, SelectBubble turns gunSight dark and lets both bubble pieces glow.
    for (Object* part :
         {pitchScrew, focusScrew, tangentialScrewH, tangentialScrewV, bubble, bubble2, level, gunSight}) {
        // Parts are compared by pointer, so it is the object itself that counts.
        bool glows = std::find(glowing.begin(), glowing.end(), part) != glowing.end();
        give(part, glows ? GlowMaterial : MainBlack);
    }
    playSound();
}

void SelectorColorTS::SelectPitchScrew() { select("CROSSHAIR FOCUS", 0, {pitchScrew}); }
void SelectorColorTS::SelectFocusScrew() { select("OPTICAL FOCUS", 1, {focusScrew}); }
void SelectorColorTS::SelectHTangentialScrew() { select("HORIZONTAL MOTION SCREW", 2, {tangentialScrewH}); }
void SelectorColorTS::SelectBubble() { select("BUBBLE LEVEL", 3, {bubble, bubble2}); }
void SelectorColorTS::SelectGun() { select("COLLIMATOR", 4, {gunSight}); }
void SelectorColorTS::SelectLevelScrew() { select("LASER PLUMMET", 5, {level}); }
void SelectorColorTS::SelectVTangentialScrew() { select("VERTICAL MOTION SCREW", 6, {tangentialScrewV}); }

void SelectorColorTS::playSound() {
    // Without a source the selection still works, just silently.
    if (source) source->playOneShot(clip);
}

void SelectorColorTS::backButtonClicked() { engine().loadScene(kStartScene); }

}  // namespace survexa
