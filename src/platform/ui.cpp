/*
 * Lays out UI rectangles from the root canvas down, finds what lies under a pointer and turns that
 * into clicks and button tints. hitTest tries the canvases from the last drawn to the first, then
 * the colliders seen by cameras; dispatch compares the receivers it returns on press and on
 * release. advanceTints reads the pressed and hovered pointers that dispatch keeps, so a frame's
 * pointer events must be dispatched before its tints move on. Neither pointer owns its object, so
 * forgetDestroyed must run before destroyed objects are freed.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/text.h"

namespace survexa {

float Canvas::scaleFor(Vec2 screen) const {
    // Blending the logarithms gives a weighted geometric mean of the two ratios. A 1080 by 960
    // screen against 540 by 960 has logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41. The sides
    // of both sizes must be above zero.
    float lw = std::log2(screen.x / referenceSize.x);
    float lh = std::log2(screen.y / referenceSize.y);
    return std::exp2(lw + (lh - lw) * match);
}

UiRect& UiRect::at(Vec2 anchor, Vec2 rectSize, Vec2 offset) {
    // The pivot stays as it was, so the offset places whichever point of the rectangle the pivot
    // names.
    anchorMin = anchorMax = anchor;
    size = rectSize;
    object().transform.localPosition = Vec3(offset, 0.0f);
    return *this;
}

UiRect& UiRect::stretch(Vec2 anchorLow, Vec2 anchorHigh, Vec2 insetLow, Vec2 insetHigh) {
    anchorMin = anchorLow;
    anchorMax = anchorHigh;
    pivot = {0.5f, 0.5f};
    // The size gives up both insets and the centre shifts by half their difference. Across a whole
    // 540-wide parent, insets of 10 left and 30 right give a size of -40 and a position of -10:
    // 500 wide around 260, from 10 to 510.
    size = -(insetLow + insetHigh);
    object().transform.localPosition = Vec3((insetLow - insetHigh) * 0.5f, 0.0f);
    return *this;
}

int Button::addListener(std::function<void()> listener) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a later
    // listener.
    m_listeners.push_back({m_nextId, std::move(listener)});
    return m_nextId++;
}

void Button::removeListener(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() { m_listeners.clear(); }

void Button::click() {
    // Listeners may add listeners; those run from the next click on.
    auto snapshot = m_listeners;
    // Because this is a copy, a listener removed by an earlier one still runs in this click.
    // Whether the button is interactable is not asked here; dispatch checks it before calling.
    for (auto& l : snapshot) l.fn();
}

namespace {

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A state's colour of the block times the block's multiplier, no channel past 1.
Color scaled(const ColorBlock& block, const Color& state) {
    // Alpha is multiplied too: a multiplier of 1.5 lifts an alpha of 0.5 to 0.75 and cuts a
    // channel of 0.78 off at 1.
    const float m = block.colorMultiplier;
    return {std::min(state.r * m, 1.0f), std::min(state.g * m, 1.0f), std::min(state.b * m, 1.0f),
            std::min(state.a * m, 1.0f)};
}

}  // namespace

Button::~Button() {
    // m_ui is null if the object had no scene when the button was attached. Otherwise the entry
    // must go, since advanceTints follows every pointer in the list.
    if (m_ui) std::erase(m_ui->m_buttons, this);
}

void Button::attached() {
    if (Scene* scene = object().scene()) {
        m_ui = &scene->engine().ui();
        m_ui->m_buttons.push_back(this);
    }
}

Color Button::tint() const {
    if (m_fade.begun) return m_fade.current;
    return scaled(colors, interactable ? colors.normalColor : colors.disabledColor);
}

void Button::followTint(const Color& target, double now, float deltaTime) {
    Fade& fade = m_fade;
    // The first call starts at rest on the target, so a button coming into view does not fade in.
    if (!fade.begun) fade = {target, target, target, now, 0, true, false};
    // A new target restarts the fade from the colour shown now, so a change in mid-fade does not
    // jump. The duration is taken only here; changing the block's fadeDuration affects the next
    // fade.
    if (!(fade.to == target)) {
        fade.from = fade.current;
        fade.to = target;
        // The change came in the frame just ended: the fade has run for that frame already.
        fade.start = now - deltaTime;
        fade.duration = colors.fadeDuration;
    }
    // With a duration of 0.1 and a frame of 0.02, the first call after a change is already at t =
    // 0.2. A duration of zero reaches the target at once and skips the division.
    float t = fade.duration > 0 ? std::min(static_cast<float>((now - fade.start) / fade.duration), 1.0f) : 1.0f;
    fade.current = lerp(fade.from, fade.to, t);
    fade.settled = t >= 1.0f;
}

void UiSystem::advanceTints() {
    const Input& input = m_engine.input();
    const FrameTime& time = m_engine.time();
    for (Button* button : m_buttons) {
        const Object& object = button->object();
        const ColorBlock& block = button->colors;
        const Color* state = &block.normalColor;
        // The order sets the priority: disabled, then pressed, then highlighted. A held press
        // keeps its colour even when the pointer has moved off the button.
        if (!button->interactable) state = &block.disabledColor;
        else if (m_pressed == &object && input.pointerHeld()) state = &block.pressedColor;
        else if (m_hovered == &object && input.hasHover()) state = &block.highlightedColor;
        const Color target = scaled(block, *state);
        // Most buttons rest at their state's tint: only a change or a fade under way is followed,
        // and only while the button is in view.
        const Button::Fade& fade = button->m_fade;
        if (fade.begun && fade.settled && fade.to == target) continue;
        // Fades run on the clock, not on the number of calls: a button hidden halfway may be at
        // its target when next in view, while a change of state made when hidden starts fading
        // only then.
        if (inView(object)) button->followTint(target, time.time, time.deltaTime);
    }
}

bool UiSystem::inView(const Object& button) {
    const Object* o = &button;
    for (;; o = o->parent()) {
        if (!o->activeSelf() || o->destroyedSelf()) return false;
        if (!o->parent()) break;
    }
    // This is the root. A canvas further down does not count, in line with canvases(), which
    // gathers roots only.
    return o->get<Canvas>() != nullptr;
}

Object* UiSystem::canvasOf(const Object& object) const {
    Object* found = nullptr;
    for (Object* o = const_cast<Object*>(&object); o; o = o->parent())
        if (o->get<Canvas>()) found = o;  // the root canvas decides the scale
    return found;
}

float UiSystem::scaleOf(const Object& object) const {
    Object* canvas = canvasOf(object);
    if (!canvas) return 1.0f;
    return canvas->get<Canvas>()->scaleFor(m_engine.screen().size());
}

Rect UiSystem::canvasRect(const Object& object) const {
    const UiRect* rect = object.get<UiRect>();
    Object* parent = object.parent();
    // A canvas that is not inside another rectangle fills the screen in its own units: 1080 by
    // 1920 pixels at scale 2 give 540 by 960. One whose parent has a UiRect is laid out like any
    // other rectangle.
    if (object.get<Canvas>() && (!parent || !parent->get<UiRect>())) {
        float scale = scaleOf(object);
        Vec2 screen = m_engine.screen().size();
        return {0, 0, screen.x / scale, screen.y / scale};
    }
    Rect parentRect;
    if (parent) parentRect = canvasRect(*parent);
    else {
        Vec2 screen = m_engine.screen().size();
        parentRect = {0, 0, screen.x, screen.y};
    }
    if (!rect) return parentRect;
    // Anchors and pivot at 0.5, size 100 by 100 and offset (0, 50) in a 540 by 960 parent put the
    // pivot at (270, 530) and the corner at (220, 480).
    float w = (rect->anchorMax.x - rect->anchorMin.x) * parentRect.width + rect->size.x;
    float h = (rect->anchorMax.y - rect->anchorMin.y) * parentRect.height + rect->size.y;
    Vec2 offset(object.transform.localPosition);
    float px = parentRect.x +
               (rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x) * parentRect.width +
               offset.x;
    float py = parentRect.y +
               (rect->anchorMin.y + (rect->anchorMax.y - rect->anchorMin.y) * rect->pivot.y) * parentRect.height +
               offset.y;
    return {px - rect->pivot.x * w, py - rect->pivot.y * h, w, h};
}

Rect UiSystem::screenRect(const Object& object) const {
    Rect r = canvasRect(object);
    float s = scaleOf(object);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

std::vector<Object*> UiSystem::canvases() const {
    std::vector<Object*> out;
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        for (const auto& root : scene->roots())
            if (root->get<Canvas>()) out.push_back(root.get());
    };
    gather(m_engine.scene());
    gather(&m_engine.persistentScene());
    // At equal sortOrder the stable sort keeps the gathering order, so persistent canvases come
    // after those of the scene.
    std::stable_sort(out.begin(), out.end(),
                     [](Object* a, Object* b) { return a->get<Canvas>()->sortOrder < b->get<Canvas>()->sortOrder; });
    return out;
}

namespace {

bool isRaycastTarget(const Object& o) {
    if (auto* image = o.get<Image>(); image && image->raycastTarget) return true;
    if (auto* text = o.get<Text>(); text && text->raycastTarget) return true;
    return false;
}

// The last graphic drawn under the point: later siblings and children draw over earlier ones.
void topmost(const UiSystem& ui, Object& o, Vec2 pixel, Object*& found) {
    // An invisible object takes its whole subtree out of the search. Children are not clipped to
    // their parent, so one that sticks out can still be hit.
    if (!o.visible()) return;
    if (o.get<UiRect>() && isRaycastTarget(o) && ui.screenRect(o).contains(pixel)) found = &o;
    for (const auto& child : o.children()) topmost(ui, *child, pixel, found);
}

}  // namespace

Hit UiSystem::hitTest(Vec2 pixel) const {
    Hit hit;
    auto list = canvases();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!(*it)->visible()) continue;
        Object* found = nullptr;
        topmost(*this, **it, pixel, found);
        // Any raycast target ends the search, button or not: a plain panel leaves the receiver
        // null and so keeps the press from what lies behind it.
        if (found) {
            hit.graphic = found;
            for (Object* o = found; o; o = o->parent())
                if (Button* b = o->get<Button>()) {
                    hit.receiver = o;
                    hit.button = b;
                    break;
                }
            return hit;
        }
    }
    // Nothing of the UI: the nearest collider seen by the topmost camera under the point.
    std::vector<Camera*> cameras;
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            if (!o.visible()) return;
            if (auto* c = o.get<Camera>()) cameras.push_back(c);
        });
    };
    gather(m_engine.scene());
    gather(&m_engine.persistentScene());
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    Vec2 screen = m_engine.screen().size();
    for (Camera* camera : cameras) {
        Vec4 r = camera->pixelRect(screen);
        if (pixel.x < r.x || pixel.x > r.x + r.z || pixel.y < r.y || pixel.y > r.y + r.w) continue;
        Vec3 origin, direction;
        camera->screenRay(pixel, screen, origin, direction);
        // Distances are compared within one camera only, so a hit through a camera of higher depth
        // wins over a nearer collider seen by a lower one.
        float best = 1e30f;
        Collider* bestCollider = nullptr;
        auto test = [&](const Scene* scene) {
            if (!scene) return;
            scene->visit([&](Object& o) {
                if (!o.visible() || !camera->draws(o.layer)) return;
                if (auto* c = o.get<Collider>())
                    if (auto d = c->intersect(origin, direction); d && *d < best) {
                        best = *d;
                        bestCollider = c;
                    }
            });
        };
        test(m_engine.scene());
        test(&m_engine.persistentScene());
        if (bestCollider) {
            hit.collider = bestCollider;
            hit.receiver = &bestCollider->object();
            return hit;
        }
        // An opaque camera hides what lies behind it.
        if (camera->clearFlags == ClearFlags::Color) break;
    }
    return hit;
}

void UiSystem::forgetDestroyed() {
    if (m_pressed && m_pressed->destroyed()) m_pressed = nullptr;
    if (m_hovered && m_hovered->destroyed()) m_hovered = nullptr;
}

void UiSystem::dispatch() {
    const Input& input = m_engine.input();
    // Without a hover position m_hovered keeps its last value; advanceTints checks hasHover before
    // using it.
    if (input.hasHover()) m_hovered = hitTest(input.hoverPosition()).receiver;
    if (input.pointerPressedThisFrame()) m_pressed = hitTest(input.pointerPosition()).receiver;
    if (input.pointerReleasedThisFrame()) {
        Hit hit = hitTest(input.pointerPosition());
        // The press is cleared before listeners run and also when the release misses, so it cannot
        // pair with a later release. Since presses are handled first, a press and release in one
        // frame still click.
        Object* pressed = std::exchange(m_pressed, nullptr);
        if (!pressed || hit.receiver != pressed) return;
        if (hit.button) {
            if (hit.button->interactable) hit.button->click();
        } else if (hit.collider) {
            auto listeners = hit.collider->onTap;
            for (auto& fn : listeners) fn();
        }
    }
}

}  // namespace survexa
