// The guide's main button: one step machine per exercise of 3D steps, sights and the
// instrument panel.
#include <optional>
#include <string_view>

#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"
#include "practical/button_clicks.h"

namespace survexa {

namespace {

// Which animator of the guide a trigger goes to.
enum class Animated { Staff, TotalStation, Camera };
struct Trigger {
    Animated animator;
    const char* name;
};

}  // namespace

// One press of the main button: the label it sets, the triggers it fires and what else it does.
// The actions run in the order of the fields.
struct ButtonClicksTS::MainStep {
    std::optional<std::string_view> label{};  // none: the label stays
    std::vector<Trigger> triggers{};
    bool hideMainButton = false;
    std::optional<float> viewDepth{};  // the telescope view's camera depth; none: it stays
    bool sight = false;
    bool panel = false;
};

namespace {

using Step = ButtonClicksTS::MainStep;
// The telescope view's depth in front of the scene and behind it.
constexpr float kFront = 2, kBehind = -1;

const std::vector<Step>& observationSteps() {
    static const std::vector<Step> steps{
        {.label = "ROTATE TS", .triggers = {{Animated::Staff, "ObservationStaff"}}},
        {.label = "TAKE SIGHT",
         .triggers = {{Animated::TotalStation, "ObservationRotate"}, {Animated::Camera, "CameraOBS"}}},
        {.label = "TS PANEL", .hideMainButton = true, .viewDepth = kFront, .sight = true},
        {.viewDepth = kBehind, .panel = true},
    };
    return steps;
}

const std::vector<Step>& resectionSteps() {
    static const std::vector<Step> steps{
        {.label = "MOVE PRISM", .panel = true},
        {.label = "ROTATE TS", .triggers = {{Animated::Staff, "ObservationStaff"}}},
        {.label = "TAKE SIGHT",
         .triggers = {{Animated::TotalStation, "ObservationRotate"}, {Animated::Camera, "CameraOBS"}}},
        {.label = "TS PANEL", .hideMainButton = true, .viewDepth = kFront, .sight = true},
        {.label = "MOVE PRISM", .viewDepth = kBehind, .panel = true},
        {.label = "ROTATE TS", .triggers = {{Animated::Staff, "ObservationStaffTwo"}}},
        {.label = "TAKE SIGHT",
         .triggers = {{Animated::TotalStation, "ResectionRotate"}, {Animated::Camera, "CameraRes"}}},
        // The second sight leaves the main button in view.
        {.label = "TS PANEL", .viewDepth = kFront, .sight = true},
        {.viewDepth = kBehind, .panel = true},
    };
    return steps;
}

// Setting out turns the instrument before the prism moves.
const std::vector<Step>& settingOutSteps() {
    static const std::vector<Step> steps{
        {.label = "ROTATE TS", .panel = true},
        {.label = "MOVE PRISM",
         .triggers = {{Animated::TotalStation, "ObservationRotate"}, {Animated::Camera, "CameraOBS"}}},
        {.label = "TAKE SIGHT", .triggers = {{Animated::Staff, "ObservationStaff"}}},
        {.label = "TS PANEL", .hideMainButton = true, .viewDepth = kFront, .sight = true},
        {.label = "MOVE PRISM", .viewDepth = kBehind, .panel = true},
        {.label = "TAKE SIGHT", .triggers = {{Animated::Staff, "LastStaffMove"}}},
        {.label = "TS PANEL", .viewDepth = kFront, .sight = true},
        {.viewDepth = kBehind, .panel = true},
    };
    return steps;
}

}  // namespace

const std::array<ButtonClicksTS::MainButtonHandler, kExerciseCount>& ButtonClicksTS::mainButtonHandlers() {
    using B = ButtonClicksTS;
    static const std::array<MainButtonHandler, kExerciseCount> handlers{{
        {Exercise::StationOrientation, &B::ButtonClickOnStaOri},
        {Exercise::Observation, &B::ButtonClickOnOBS},
        {Exercise::Resection, &B::ButtonClickOnResec},
        {Exercise::SettingOut, &B::ButtonClickOnSettOut},
        {Exercise::Tilt, &B::ButtonClickOnTilt},
    }};
    return handlers;
}

void ButtonClicksTS::openPanel() {
    show(TSCanvas, true);
    engine().screen().setOrientation(Orientation::LandscapeLeft);
}

void ButtonClicksTS::takeSight() { coroutine = startRoutine(TargetSighting(), "TargetSighting"); }

void ButtonClicksTS::runMainSequence(const std::vector<MainStep>& steps, bool repeatLast) {
    if (buttonClick < 0 || buttonClick >= static_cast<int>(steps.size())) return;
    const MainStep& step = steps[static_cast<size_t>(buttonClick)];
    if (step.label) setText(MainBtnText, std::string(*step.label));
    for (const Trigger& t : step.triggers) {
        Animator* animator = t.animator == Animated::Staff          ? Staff
                             : t.animator == Animated::TotalStation ? TotalStation
                                                                    : CameraAnimator;
        if (animator) animator->setTrigger(t.name);
    }
    if (step.hideMainButton) show(MainBtnObject, false);
    if (step.viewDepth && ViewPortCamera) ViewPortCamera->depth = *step.viewDepth;
    if (step.sight) takeSight();
    if (step.panel) openPanel();
    const bool last = buttonClick == static_cast<int>(steps.size()) - 1;
    if (!(last && repeatLast)) ++buttonClick;
}

void ButtonClicksTS::ButtonClickOnStaOri() { openPanel(); }
void ButtonClicksTS::ButtonClickOnTilt() { openPanel(); }
void ButtonClicksTS::ButtonClickOnOBS() { runMainSequence(observationSteps(), true); }
void ButtonClicksTS::ButtonClickOnResec() { runMainSequence(resectionSteps(), false); }
void ButtonClicksTS::ButtonClickOnSettOut() { runMainSequence(settingOutSteps(), false); }

void ButtonClicksTS::changeOrientation() {
    const std::optional<Exercise> exercise = selectedExercise();
    if (!exercise || exercise == Exercise::Tilt) return;
    openPanel();
}

}  // namespace survexa
