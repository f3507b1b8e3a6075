#pragma once
// The UI model: canvases, rectangles with anchors, images, buttons with colour blocks and the
// tints they fade through, and the hit-testing that sends pointer presses to the topmost visible
// target. Texts are in text.h.
#include <functional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/object.h"

namespace survexa {

class Engine;
class Collider;
class UiSystem;

// A rectangle: x, y of its bottom-left corner, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// A root of UI. Its units scale with the screen: the reference size is matched by width or
// height (0 = width, 1 = height, between = a blend, as a phone UI scales).
class Canvas : public Component {
public:
    int sortOrder = 0;
    Vec2 referenceSize{540.0f, 960.0f};
    float match = 0.5f;
    // Pixels per canvas unit on a screen of that size.
    float scaleFor(Vec2 screen) const;
};

// Rectangle layout relative to the parent's rectangle. The offset of the pivot from its anchor
// point is the object's local position (x, y).
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};  // added to the anchors' span

    // Convenience: anchors at one point with a fixed size.
    UiRect& at(Vec2 anchor, Vec2 rectSize, Vec2 offset = {0, 0});
    // Convenience: stretch between two anchors with insets.
    UiRect& stretch(Vec2 anchorLow, Vec2 anchorHigh, Vec2 insetLow = {0, 0}, Vec2 insetHigh = {0, 0});
};

enum class ImageShape { Rectangle, Rounded, Circle, Ring };

class Image : public Component {
public:
    std::string picture;  // empty: a plain colour
    Color color = kWhite;
    bool raycastTarget = true;
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.0f;  // canvas units, for Rounded
    float ringWidth = 0.1f;     // fraction of the radius, for Ring
    bool preserveAspect = false;
};

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

class Button : public Component {
public:
    ~Button() override;
    bool interactable = true;
    ColorBlock colors;

    int addListener(std::function<void()> listener);
    void removeListener(int id);
    void removeAllListeners();
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }
    // Calls every listener in the order added.
    void click();

    // The colour the button's state tints its image with: the colour block's colour of the state
    // (disabled, pressed, highlighted or normal) times the multiplier, reached over the block's
    // fade duration. The UI system moves it on at the end of every frame while the button is in
    // view; a button not in view yet shows the colour of its state at rest.
    Color tint() const;

private:
    friend class UiSystem;
    // The tint fading to a new state, timed by the frame clock.
    struct Fade {
        Color from, to, current;
        double start = 0;
        float duration = 0;
        bool begun = false;    // in view once at least
        bool settled = false;  // at `to`: a frame that asks for `to` again changes nothing
    };
    void attached() override;
    // Moves the tint on to the frame that ended at `now`, `deltaTime` after the one before, in
    // which the button's state asked for `target`.
    void followTint(const Color& target, double now, float deltaTime);

    Fade m_fade;
    UiSystem* m_ui = nullptr;  // which knows the button while it lives
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> m_listeners;
    int m_nextId = 1;
};

// What a pointer at a screen pixel lands on.
struct Hit {
    Object* graphic = nullptr;   // the topmost UI graphic, if any
    Object* receiver = nullptr;  // the button object (or the 3D object) that takes the press
    Button* button = nullptr;
    Collider* collider = nullptr;
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : m_engine(engine) {}

    // Canvas units and pixels.
    Rect canvasRect(const Object& object) const;  // in canvas units
    Rect screenRect(const Object& object) const;  // in screen pixels
    float scaleOf(const Object& object) const;    // pixels per canvas unit
    Object* canvasOf(const Object& object) const;

    Hit hitTest(Vec2 pixel) const;

    // Dispatches this frame's pointer press and release: a click when both land on the same
    // receiver.
    void dispatch();
    Object* pressedReceiver() const { return m_pressed; }
    Object* hoveredReceiver() const { return m_hovered; }
    void reset() { m_pressed = m_hovered = nullptr; }
    // Lets go of a pressed or hovered receiver that is destroyed (itself or a parent), before
    // the destroyed objects are freed; a press on any other object stands.
    void forgetDestroyed();
    // Moves the tints of the buttons on the visible canvases on to the state this frame left
    // them in (the engine calls it at the end of every frame). A hidden button keeps its tint.
    void advanceTints();

    // Canvases of the current scene and the persistent set, in drawing order.
    std::vector<Object*> canvases() const;

private:
    friend class Button;
    // Whether the button is drawn: it and its parents active, below a canvas at a scene's root.
    static bool inView(const Object& button);

    Engine& m_engine;
    Object* m_pressed = nullptr;
    Object* m_hovered = nullptr;
    std::vector<Button*> m_buttons;  // every live button of the engine's scenes
};

}  // namespace survexa
