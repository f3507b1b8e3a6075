/*
 * Keeps where the mouse is apart from where the engine was told it is, and closes that gap a step
 * per frame until a waiting release can go out.
 */
#include "render/mouse_drag.h"

#include <algorithm>

namespace survexa::render {

void MouseDrag::press(Input& input, Vec2 at) {
    // The engine must get the old release before the new press.
    if (m_releasing) finishRelease(input);
    m_held = true;
    m_target = m_given = at;
    input.pointerDown(at);
}

void MouseDrag::move(Input& input, Vec2 to) {
    if (!m_held || m_releasing) {
        input.hover(to);
        return;
    }
    m_target = to;
}

void MouseDrag::release(Input& input, Vec2 at) {
    if (!m_held || m_releasing) return;
    m_target = at;
    m_releasing = true;
    if (glm::length(m_target - m_given) < kLeastStep) finishRelease(input);
}

void MouseDrag::frame(Input& input) {
    if (!m_held) return;
    Vec2 rest = m_target - m_given;
    float length = glm::length(rest);
    if (length >= kLeastStep) {
        // A gap of 40 pixels moves 10, then 7.5 of the 30 left; below 8 the step stays at 2, never
        // past the target.
        float step = std::min(length, std::max(kLeastStep, length / kSpreadFrames));
        m_given += rest * (step / length);
        input.pointerMove(m_given);
    }
    if (m_releasing && glm::length(m_target - m_given) < kLeastStep) finishRelease(input);
}

void MouseDrag::finishRelease(Input& input) {
    // The engine takes one press or release a frame: queued now, the release follows the last
    // motion handed on.
    input.pointerUp(m_target);
    m_given = m_target;
    m_held = false;
    m_releasing = false;
}

}  // namespace survexa::render
