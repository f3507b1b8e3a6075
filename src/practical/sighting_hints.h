#pragma once
// The words of the sight's swipe hints and the mark at the end of each stage. While a sight is
// being taken (a swipe hint is shown), the hint names the knob of the current stage, the swipe
// that works from where the view is now, and where to swipe; when a stage is done, a short
// sound plays and a tick with what was achieved shows for a moment. It reads the same conditions
// as the target sighting and changes nothing the sighting reads.
#include <string>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"
#include "platform/text.h"

namespace survexa {

enum class SightStage { Focus, Crosshair, Horizontal, Vertical, Done };

class SightingHintsTS : public Behaviour {
public:
    Object* BlurCube = nullptr;
    Material* Crosshair = nullptr;
    Object* TSstaff = nullptr;
    Object* LeftRight = nullptr;
    Object* TopDown = nullptr;
    Text* LeftRightText = nullptr;
    Text* TopDownText = nullptr;
    Object* StageTick = nullptr;    // shown for a moment when a stage is done
    Text* StageTickText = nullptr;  // what was achieved
    AudioSource* source = nullptr;
    const AudioClip* doneClip = nullptr;
    float tickSeconds = 1.2f;

    // The stage the view is in, and the hint for it.
    static SightStage stageOf(const Object& blurCube, const Material& crosshair, const Object& staff);
    static std::string hintFor(SightStage stage, const Object& staff);
    // The hint's first line; null when the sight is done.
    static const char* hintLead(SightStage stage, const Object& staff);
    static const char* achieved(SightStage stage);

protected:
    // After the frame's routines, so that a hint the sighting shows in this frame already has
    // its words when it is drawn.
    void onLateUpdate() override;

private:
    bool m_sighting = false;  // a swipe hint was shown in the previous frame
    SightStage m_stage = SightStage::Focus;
    float m_tickLeft = 0.0f;
    std::string m_hint;  // the words last built, kept so that building them again allocates nothing
};

}  // namespace survexa
