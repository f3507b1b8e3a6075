#pragma once
// Which exercises the learner has played to their closing page. They are kept in the string
// preference "FinishedExercises": the exercises' names joined by commas, in the menu's order
// ("Observation,Tilt"). The practical scene marks an exercise when its closing section first
// shows; the menu shows a tick on the row of each finished exercise and, on a returning visit,
// names the next exercise not yet finished on the welcome panel.
#include <array>
#include <string>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/text.h"

namespace survexa {

class Preferences;

inline constexpr const char* kFinishedExercisesKey = "FinishedExercises";

struct ExerciseRow {
    const char* name;     // the selection flag's name, also the tick's name without "Tick"
    const char* caption;  // as the menu shows it
};
// The five exercises in the menu's order.
inline constexpr std::array<ExerciseRow, 5> kExerciseRows{{{"StationOrientation", "STATION ORIENTATION"},
                                                           {"Observation", "OBSERVATION"},
                                                           {"Resection", "RESECTION"},
                                                           {"SettingOut", "SETTING OUT"},
                                                           {"Tilt", "TILT"}}};

bool exerciseFinished(const Preferences& prefs, std::string_view name);
// Adds the exercise to the stored list (kept in the menu's order); unknown names are ignored.
void markExerciseFinished(Preferences& prefs, std::string_view name);
// The first exercise in the menu's order that is not finished, or null when all are.
const ExerciseRow* nextUnfinishedExercise(const Preferences& prefs);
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
    std::array<Object*, 5> ticks{};  // in the menu's order
    Text* WelcomeText = nullptr;

protected:
    void onStart() override;
};

}  // namespace survexa
