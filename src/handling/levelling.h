#pragma once
// Levelling with the three foot screws and the bubble, in two stages: the two screws parallel to
// the telescope centre the bubble along one axis, the instrument turns by 90 degrees, and the
// third screw centres it along the other.
//
// The bubble's local y tells the stage:
//   below -6          first stage: the two foot screws move the bubble
//   -6 to -5          between the stages: only the turn moves it
//   above -5          second stage: the third foot screw moves it
//   -4 or less        after the turn: levelled
#include <functional>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace survexa {

// The two foot screws under the finger in the first stage. A finger resting or moving left turns
// them towards level; a finger moving right by more than a pixel turns them away from it.
class yTiltTS : public Behaviour {
public:
    Object* ScrewA = nullptr;
    Object* ScrewB = nullptr;
    Object* Bubble = nullptr;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Vec3 _temp{0.0f};  // the bubble's step per frame
};

// The third foot screw in the second stage.
class xTiltTS : public Behaviour {
public:
    Object* ScrewT = nullptr;
    Object* Bubble = nullptr;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Vec3 _temp{0.0f};
};

// The two foot screws without stages or limits.
class TiltScriptTS : public Behaviour {
public:
    Object* ScrewA = nullptr;
    Object* ScrewB = nullptr;
    Object* ScrewT = nullptr;
    Object* Bubble = nullptr;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Vec3 _temp{0.0f};
    Vec3 _multiplier{0.0f};
};

// What the levelling routine watches and moves, and what a caller adds to its steps.
struct LevellingView {
    Object* leftRightBottom = nullptr;  // hint of the first stage
    Object* leftRightTop = nullptr;     // hint of the second stage
    Object* bubble = nullptr;
    Object* telescope = nullptr;  // turned by 90 degrees between the stages
};
struct LevellingAdditions {
    std::function<void()> afterFirstTurn;  // right after the telescope's first quarter turn
    std::function<void()> levelled;        // at the end, after the second hint is hidden
};

// The levelling routine: shows the hint of each stage, turns the instrument between them in
// 3 seconds and ends when the instrument is levelled.
Routine levellingRoutine(Engine& engine, LevellingView view, LevellingAdditions additions = {});

// Runs the levelling routine on its own object when the scene starts.
class TiltControllerTS : public Behaviour {
public:
    TiltControllerTS();

    Object* leftRightBottom = nullptr;
    Object* leftRightTop = nullptr;
    Object* bubble = nullptr;
    Object* telescope = nullptr;

    Routine TargetSighting();

protected:
    void onStart() override;
};

}  // namespace survexa
