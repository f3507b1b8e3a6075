#pragma once
// Input as behaviours read it: the touch list (the first touch's phase and movement in pixels,
// y up), the back key polled as held, the pointer that UI hit-testing uses, and text typed on a
// keyboard. Hosts (the window, the script driver, the random-input soak) feed raw events; the
// engine turns them into one state per frame.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/fifo.h"
#include "platform/math.h"

namespace survexa {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0.0f};  // change since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape };

enum class Platform { Android, Desktop };

// One edit typed on a keyboard (the phone's on-screen one, or a physical one): text as UTF-8, the
// erase key (the last character goes), or the enter key.
enum class TextEditKind { Text, Erase, Submit };
struct TextEdit {
    TextEditKind kind = TextEditKind::Text;
    std::string text;  // Text only
};

class Input {
public:
    // ---- raw events from the host; at most one press or release takes effect per frame ----
    void pointerDown(Vec2 position);
    void pointerMove(Vec2 position);
    void pointerUp(Vec2 position);
    void hover(Vec2 position) {
        m_hover = position;
        m_hasHover = true;
    }
    void setKeyHeld(Key key, bool held);
    // Typed text and the keys that edit it, in the order typed. A queue that nobody drains (a
    // frame that never comes) keeps at most kMaxPendingEdits; later edits are dropped.
    void typeText(const std::string& utf8);
    void eraseText() { pushEdit({TextEditKind::Erase, {}}); }
    void submitText() { pushEdit({TextEditKind::Submit, {}}); }
    static constexpr std::size_t kMaxPendingEdits = 256;

    // ---- frame state, read by behaviours ----
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& touch(int index) const { return m_touches.at(static_cast<size_t>(index)); }
    // The back key (read as Escape) is down in this frame.
    bool keyHeld(Key key) const;
    bool runsOnAndroid() const { return m_platform == Platform::Android; }
    Platform platform() const { return m_platform; }
    void setPlatform(Platform platform) { m_platform = platform; }

    // Pointer for the UI: where it is and what happened to it this frame.
    bool pointerPressedThisFrame() const { return m_pressed; }
    bool pointerReleasedThisFrame() const { return m_released; }
    bool pointerHeld() const { return m_down; }
    Vec2 pointerPosition() const { return m_position; }
    bool hasHover() const { return m_hasHover || m_down; }
    Vec2 hoverPosition() const { return m_down ? m_position : m_hover; }

    // This frame's typed edits, oldest first.
    const std::vector<TextEdit>& textEdits() const { return m_textEdits; }
    // A behaviour that takes typed text asks for a keyboard while it does (a phone shows its
    // on-screen keyboard); the host follows this every frame.
    void setTextInputWanted(bool wanted) { m_textWanted = wanted; }
    bool textInputWanted() const { return m_textWanted; }

    // ---- engine ----
    void beginFrame();
    // A key held while a new scene starts counts only after it has been released.
    void blockHeldKeys();

private:
    enum class EventKind { Down, Move, Up };
    struct Event {
        EventKind kind;
        Vec2 position;
    };
    void pushEdit(TextEdit edit);

    Fifo<Event> m_events;
    Fifo<TextEdit> m_pendingEdits;
    std::vector<TextEdit> m_textEdits;
    bool m_textWanted = false;
    std::vector<Touch> m_touches;
    bool m_down = false;
    bool m_pressed = false;
    bool m_released = false;
    Vec2 m_position{0.0f};
    Vec2 m_lastPosition{0.0f};
    Vec2 m_hover{0.0f};
    bool m_hasHover = false;
    bool m_escapeHeld = false;
    bool m_escapeBlocked = false;
    Platform m_platform = Platform::Android;
};

}  // namespace survexa
