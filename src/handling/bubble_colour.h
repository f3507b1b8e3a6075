#pragma once
// The bubble shows when the instrument is level: it turns green once the second levelling stage
// is over (its hint has been shown and gone) with the bubble at -4 or less, and stays white
// before, and says so in the log. It only watches the levelling; it moves nothing.
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace survexa {

class BubbleColourTS : public Behaviour {
public:
    Object* bubble = nullptr;
    Image* bubbleImage = nullptr;
    Object* leftRightTop = nullptr;  // the second stage's hint
    Color levelColor{0.20f, 0.78f, 0.32f, 1};

    bool level() const { return m_level; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Color m_startColor{1, 1, 1, 1};
    bool m_secondStage = false;
    bool m_level = false;
};

}  // namespace survexa
