#pragma once
// Which exercises the learner has played to their closing page. They are kept in the string
// preference "FinishedExercises": the exercises' flags joined by commas, in the menu's order
// ("Observation,Tilt"). The practical scene marks an exercise when its closing section first
// shows; the menu shows a tick on the row of each finished exercise (the object named after its
// flag and "Tick") and, on a returning visit, names the next exercise not yet finished on the
// welcome panel.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "navigation/exercises.h"
#include "platform/behaviour.h"
#include "platform/text.h"

namespace survexa {

class Preferences;

inline constexpr const char* kFinishedExercisesKey = "FinishedExercises";

// The name of an exercise's tick on the menu: its flag and "Tick".
std::string tickName(Exercise exercise);

bool exerciseFinished(const Preferences& prefs, Exercise exercise);
// Adds the exercise to the stored list, kept in the menu's order.
void markExerciseFinished(Preferences& prefs, Exercise exercise);
// The first exercise in the menu's order that is not finished; none when all are.
std::optional<Exercise> nextUnfinishedExercise(const Preferences& prefs);
// What the welcome panel says to a returning learner.
std::string welcomeBackText(const Preferences& prefs);

// Sits on the closing section of the practical scene's information canvas: when the section is
// first shown, the selected exercise counts as finished.
class ExerciseFinishedTS : public Behaviour {
protected:
    void onStart() override;
};

// The menu's progress: a tick per finished exercise and, on a returning visit, the welcome
// panel's line naming the next exercise. It must start before the menu's controller, which
// marks the first run in "IsFirst".
class ProgressTicksTS : public Behaviour {
public:
    std::array<Object*, kExerciseCount> ticks{};  // in the menu's order
    Text* WelcomeText = nullptr;

protected:
    void onStart() override;
};

}  // namespace survexa
