#include "handling/levelling.h"

#include <algorithm>
#include <optional>

#include "platform/engine.h"

namespace survexa {

namespace {

constexpr float kFootScrewDegreesPerSecond = 40.0f;

// Where the first finger moved in this frame: nothing without a touch.
struct FingerMove {
    bool touching = false;
    float dx = 0.0f;
};

FingerMove fingerMove(Engine& engine) {
    const Input& input = engine.input();
    if (input.touchCount() == 0) return {};
    return {true, input.touch(0).deltaPosition.x};
}

void turn(Object* screw, float degrees) {
    if (screw) screw->transform.rotateLocal(kAxisZ, degrees);
}

// Turns two foot screws against each other, the first by `degrees`.
void turnAgainst(Object* first, Object* second, float degrees) {
    turn(first, degrees);
    turn(second, -degrees);
}

// How far a screw turns in this frame.
float screwDegrees(Engine& engine) { return kFootScrewDegreesPerSecond * engine.time().deltaTime; }

// One frame of two foot screws under the finger: a finger resting or moving left turns them
// towards level and moves the bubble by `step`; one moving right by more than a pixel turns them
// away from it, unless the bubble is already below `lowestY`. The limit is tested before the
// step, so the bubble ends at most one step below it.
void stepTwoScrews(Engine& engine, Object* first, Object* second, Object& bubble, Vec3 step,
                   std::optional<float> lowestY) {
    FingerMove move = fingerMove(engine);
    if (!move.touching) return;
    const float degrees = screwDegrees(engine);
    if (move.dx < 1.0f) {
        turnAgainst(first, second, degrees);
        bubble.transform.localPosition += step;
    } else if (move.dx > 1.0f) {
        if (lowestY && bubble.transform.localPosition.y < *lowestY) return;
        turnAgainst(first, second, -degrees);
        bubble.transform.localPosition -= step;
    }
}

void setActive(Object* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

// ---- the two foot screws ----

void yTiltTS::onStart() {
    engine().screen().setOrientation(Orientation::LandscapeLeft);
    _temp = {-0.35f, 0.625f, 0.0f};
}

void yTiltTS::onUpdate() {
    if (!Bubble || Bubble->transform.localPosition.y >= -6.0f) return;
    // The bubble ends no lower than -96.625.
    stepTwoScrews(engine(), ScrewA, ScrewB, *Bubble, _temp, -96.0f);
}

// ---- the third foot screw ----

void xTiltTS::onStart() {
    engine().screen().setOrientation(Orientation::LandscapeLeft);
    _temp = {0.0f, -0.35f, 0.0f};
}

void xTiltTS::onUpdate() {
    if (!Bubble || Bubble->transform.localPosition.y <= -5.0f) return;
    FingerMove move = fingerMove(engine());
    if (!move.touching) return;
    const float degrees = screwDegrees(engine());
    if (move.dx < 1.0f) {
        turn(ScrewT, degrees);
        Bubble->transform.localPosition += _temp;
    } else if (move.dx > 1.0f) {
        if (Bubble->transform.localPosition.y > 128.0f) return;
        turn(ScrewT, -degrees);
        Bubble->transform.localPosition -= _temp;
    }
}

// ---- the two foot screws without stages ----

void TiltScriptTS::onStart() {
    engine().screen().setOrientation(Orientation::LandscapeLeft);
    _temp = {-0.35f, 0.625f, 0.0f};
    _multiplier = {0.5f, 0.5f, 0.5f};
}

void TiltScriptTS::onUpdate() {
    if (Bubble) stepTwoScrews(engine(), ScrewA, ScrewB, *Bubble, _temp, std::nullopt);
}

// ---- the levelling routine ----

Routine levellingRoutine(Engine& engine, LevellingView view, LevellingAdditions additions) {
    Object* bubble = view.bubble;
    Object* telescope = view.telescope;
    if (!bubble || !telescope) co_return;

    // The telescope lies parallel to the two foot screws for the first stage.
    telescope->transform.rotateLocal(kAxisZ, 90.0f);
    if (additions.afterFirstTurn) additions.afterFirstTurn();

    // First stage: the two foot screws.
    while (bubble->transform.localPosition.y < -6.0f) {
        setActive(view.leftRightBottom, true);
        co_await nextFrame();
    }

    // The turn to the third screw, 3 seconds, applied at the end of each frame so that it wins
    // over any screw move of the same frame.
    const Vec3 endPosoion{6.0f, 126.0f, 0.0f};
    const Vec3 startPosition = bubble->transform.localPosition;
    const Quat start = telescope->transform.worldRotation();
    const Quat end = start * angleAxis(-90.0f, kAxisZ);
    float elapsedTime = 0.0f;
    constexpr float kTurnSeconds = 3.0f;
    while (elapsedTime < kTurnSeconds) {
        const float fraction = std::clamp(elapsedTime / kTurnSeconds, 0.0f, 1.0f);
        bubble->transform.localPosition = startPosition + (endPosoion - startPosition) * fraction;
        telescope->transform.setWorldRotation(slerp(start, end, fraction));
        elapsedTime += engine.time().deltaTime;
        co_await endOfFrame();
    }

    // Second stage: the third foot screw.
    while (bubble->transform.localPosition.y > -4.0f) {
        setActive(view.leftRightBottom, false);
        setActive(view.leftRightTop, true);
        co_await nextFrame();
    }

    // Levelled.
    setActive(view.leftRightTop, false);
    if (additions.levelled) additions.levelled();
}

TiltControllerTS::TiltControllerTS() {
    expose({
        SURVEXA_CALLABLE(TiltControllerTS, TargetSighting),
    });
}

Routine TiltControllerTS::TargetSighting() {
    return levellingRoutine(engine(), {leftRightBottom, leftRightTop, bubble, telescope});
}

void TiltControllerTS::onStart() { startRoutine(TargetSighting(), "TargetSighting"); }

}  // namespace survexa
