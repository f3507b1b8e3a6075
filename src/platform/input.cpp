#include "platform/input.h"

#include <utility>

namespace survexa {

void Input::pointerDown(Vec2 position) { m_events.push_back({EventKind::Down, position}); }
void Input::pointerMove(Vec2 position) { m_events.push_back({EventKind::Move, position}); }
void Input::pointerUp(Vec2 position) { m_events.push_back({EventKind::Up, position}); }

void Input::typeText(const std::string& utf8) {
    if (!utf8.empty()) pushEdit({TextEditKind::Text, utf8});
}

void Input::pushEdit(TextEdit edit) {
    if (m_pendingEdits.size() < kMaxPendingEdits) m_pendingEdits.push_back(std::move(edit));
}

void Input::setKeyHeld(Key, bool held) {
    m_escapeHeld = held;
    if (!held) m_escapeBlocked = false;
}

bool Input::keyHeld(Key) const { return m_escapeHeld && !m_escapeBlocked; }

void Input::blockHeldKeys() {
    if (m_escapeHeld) m_escapeBlocked = true;
}

void Input::beginFrame() {
    // A touch that ended in the previous frame leaves the list now.
    if (!m_touches.empty() && (m_touches[0].phase == TouchPhase::Ended || m_touches[0].phase == TouchPhase::Canceled))
        m_touches.clear();
    m_pressed = false;
    m_released = false;
    // Typed edits are the frame's all at once: typing is never held back behind a press.
    m_textEdits.clear();
    while (!m_pendingEdits.empty()) {
        m_textEdits.push_back(m_pendingEdits.front());
        m_pendingEdits.pop_front();
    }

    Vec2 frameStart = m_position;
    // Moves are merged; a press or a release ends this frame's share of the queue.
    while (!m_events.empty()) {
        Event e = m_events.front();
        if (e.kind == EventKind::Move) {
            m_events.pop_front();
            if (m_down) m_position = e.position;
            m_hover = e.position;
            m_hasHover = true;
            continue;
        }
        if (e.kind == EventKind::Down) {
            if (m_down) {  // a second press without a release: treat as a move
                m_events.pop_front();
                m_position = e.position;
                continue;
            }
            if (m_pressed || m_released) break;
            m_events.pop_front();
            m_down = true;
            m_pressed = true;
            m_position = e.position;
            m_lastPosition = e.position;
            m_hover = e.position;
            frameStart = e.position;
            break;
        }
        // Up
        if (!m_down) {
            m_events.pop_front();
            continue;
        }
        if (m_pressed) break;  // a press and its release fall in different frames
        m_events.pop_front();
        m_position = e.position;
        m_down = false;
        m_released = true;
        break;
    }

    if (m_pressed) {
        m_touches.assign(1, Touch{0, m_position, Vec2(0.0f), TouchPhase::Began});
    } else if (m_released) {
        Vec2 delta = m_position - frameStart;
        m_touches.assign(1, Touch{0, m_position, delta, TouchPhase::Ended});
    } else if (m_down) {
        Vec2 delta = m_position - frameStart;
        TouchPhase phase = (delta.x != 0.0f || delta.y != 0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        m_touches.assign(1, Touch{0, m_position, delta, phase});
    }
    m_lastPosition = m_position;
}

}  // namespace survexa
