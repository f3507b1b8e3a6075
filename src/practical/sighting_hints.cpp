#include "practical/sighting_hints.h"

#include "handling/crosshair_fader.h"
#include "handling/focus_script.h"
#include "handling/rotate_something.h"
#include "platform/engine.h"

namespace survexa {

SightStage SightingHintsTS::stageOf(const Object& blurCube, const Material& crosshair, const Object& staff) {
    if (!inFocus(blurCube)) return SightStage::Focus;
    if (!crosshairSharp(crosshair)) return SightStage::Crosshair;
    if (!horizontallyCentred(staff)) return SightStage::Horizontal;
    if (!verticallyCentred(staff)) return SightStage::Vertical;
    return SightStage::Done;
}

std::string SightingHintsTS::hintFor(SightStage stage, const Object& staff) {
    // A finger moving left (or not sideways) brings the view into focus, sharpens the crosshair
    // and moves the staff's z up; moving down moves its y down.
    const Vec3 at = staff.transform.localPosition;
    const char* where = "\non the telescope view";
    switch (stage) {
        case SightStage::Focus: return std::string("«  Focus the image: swipe left") + where;
        case SightStage::Crosshair: return std::string("«  Sharpen the crosshair: swipe left") + where;
        case SightStage::Horizontal:
            return std::string(at.z <= static_cast<float>(kHorizontalLow) ? "«  Horizontal motion screw: swipe left"
                                                                          : "Horizontal motion screw: swipe right  »") +
                   where;
        case SightStage::Vertical:
            return std::string(at.y >= static_cast<float>(kVerticalHigh) ? "Vertical motion screw: swipe down"
                                                                         : "Vertical motion screw: swipe up") +
                   where;
        case SightStage::Done: break;
    }
    return {};
}

const char* SightingHintsTS::achieved(SightStage stage) {
    switch (stage) {
        case SightStage::Focus: return "Image in focus";
        case SightStage::Crosshair: return "Crosshair sharp";
        case SightStage::Horizontal: return "Staff centred sideways";
        case SightStage::Vertical: return "Staff on the crosshair";
        case SightStage::Done: break;
    }
    return "";
}

void SightingHintsTS::onLateUpdate() {
    if (m_tickLeft > 0.0f) {
        m_tickLeft -= engine().time().deltaTime;
        if (m_tickLeft <= 0.0f && StageTick) StageTick->setActive(false);
    }
    if (!BlurCube || !Crosshair || !TSstaff) return;
    const bool hinted = (LeftRight && LeftRight->activeSelf()) || (TopDown && TopDown->activeSelf());
    const SightStage stage = stageOf(*BlurCube, *Crosshair, *TSstaff);
    if (hinted && !m_sighting) m_stage = stage;  // a sight begins: stages already done are not marked
    if ((hinted || m_sighting) && stage > m_stage) {
        // The stage just left is done (one a frame: the handling works one stage a frame).
        if (StageTickText) StageTickText->setText(achieved(m_stage));
        if (StageTick) StageTick->setActive(true);
        m_tickLeft = tickSeconds;
        if (source) source->playOneShot(doneClip);
        m_stage = stage;
    }
    m_sighting = hinted;
    if (!hinted) return;
    const std::string hint = hintFor(stage, *TSstaff);
    if (hint.empty()) return;
    Text* shown = stage == SightStage::Vertical ? TopDownText : LeftRightText;
    if (shown && shown->text() != hint) shown->setText(hint);
}

}  // namespace survexa
