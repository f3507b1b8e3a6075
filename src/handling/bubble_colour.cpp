/*
 * Two flags latch in turn: the second hint being active sets m_secondStage, and the height test
 * sets m_level once that hint is gone, which ends the updates.
 */
#include "handling/bubble_colour.h"

#include "platform/engine.h"

namespace survexa {

void BubbleColourTS::onStart() {
    if (bubbleImage) m_startColor = bubbleImage->color;
}

void BubbleColourTS::onUpdate() {
    if (!bubble || !bubbleImage || !leftRightTop || m_level) return;
    if (leftRightTop->activeSelf()) {
        m_secondStage = true;
        return;
    }
    // Without the flag, a bubble still low in the first stage, say at -50, would pass as level.
    if (m_secondStage && bubble->transform.localPosition.y <= -4.0f) {
        m_level = true;
        bubbleImage->color = levelColor;
        engine().log().info("levelling: the instrument is level");
    }
}

}  // namespace survexa
