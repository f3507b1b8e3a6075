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

namespace {
constexpr const char* kWhere = "\non the telescope view";
}  // namespace

const char* SightingHintsTS::hintLead(SightStage stage, const Object& staff) {
    // A finger moving left (or not sideways) brings the view into focus, sharpens the crosshair
    // and moves the staff's z up; moving down moves its y down.
    const Vec3 at = staff.transform.localPosition;
    switch (stage) {
        case SightStage::Focus: return "«  Focus the image: swipe left";
        case SightStage::Crosshair: return "«  Sharpen the crosshair: swipe left";
        case SightStage::Horizontal:
            return at.z <= static_cast<float>(kHorizontalLow) ? "«  Horizontal motion screw: swipe left"
                                                              : "Horizontal motion screw: swipe right  »";
        case SightStage::Vertical:
            return at.y >= static_cast<float>(kVerticalHigh) ? "Vertical motion screw: swipe down"
                                                             : "Vertical motion screw: swipe up";
        case SightStage::Done: break;
    }
    return nullptr;
}

std::string SightingHintsTS::hintFor(SightStage stage, const Object& staff) {
    const char* lead = hintLead(stage, staff);
    return lead ? std::string(lead) + kWhere : std::string();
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
    const char* lead = hintLead(stage, *TSstaff);
    if (!lead) return;
    // Built in a kept buffer: a frame of a sight allocates nothing once the words are known.
    m_hint.assign(lead);
    m_hint.append(kWhere);
    Text* shown = stage == SightStage::Vertical ? TopDownText : LeftRightText;
    if (shown && shown->text() != m_hint) shown->setText(m_hint);
}

}  // namespace survexa
