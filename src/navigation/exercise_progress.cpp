/*
 * Stores finished exercises as one comma-separated preference and derives the ticks and the
 * welcome text from it. ExerciseFinishedTS writes the list through markExerciseFinished, and
 * ProgressTicksTS reads it back through exerciseFinished, so both rely on the flags of kExercises.
 */
#include "navigation/exercise_progress.h"

#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"

namespace survexa {

namespace {

// Compares whole items, so a flag that is merely part of another would not match. For
// "Observation,Tilt" the items start at 0 and 12; after the last one begin is 17, past the size of
// 16, and the loop ends. Replacing npos by the size also keeps end + 1 from wrapping round to 0.
bool listed(const std::string& list, std::string_view flag) {
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        if (std::string_view(list).substr(begin, end - begin) == flag) return true;
        begin = end + 1;
    }
    return false;
}

}  // namespace

std::string tickName(Exercise exercise) { return std::string(exerciseInfo(exercise).flag) + "Tick"; }

bool exerciseFinished(const Preferences& prefs, Exercise exercise) {
    return listed(prefs.getString(kFinishedExercisesKey), exerciseInfo(exercise).flag);
}

// Rebuilds the list from the table instead of appending, which rules out duplicates and fixes the
// order: marking Observation when "Tilt" is stored gives "Observation,Tilt". An unchanged list is
// not written again.
void markExerciseFinished(Preferences& prefs, Exercise exercise) {
    std::string list;
    for (const ExerciseInfo& info : kExercises) {
        if (info.exercise != exercise && !exerciseFinished(prefs, info.exercise)) continue;
        if (!list.empty()) list += ',';
        list += info.flag;
    }
    if (list != prefs.getString(kFinishedExercisesKey)) prefs.setString(kFinishedExercisesKey, list);
}

std::optional<Exercise> nextUnfinishedExercise(const Preferences& prefs) {
    for (const ExerciseInfo& info : kExercises)
        if (!exerciseFinished(prefs, info.exercise)) return info.exercise;
    return std::nullopt;
}

std::string welcomeBackText(const Preferences& prefs) {
    std::optional<Exercise> next = nextUnfinishedExercise(prefs);
    // The number is spelled out in the text and does not follow kExerciseCount.
    if (!next) return "Welcome back. All five exercises are done: practise any of them again.";
    return "Welcome back. Next up: " + std::string(exerciseInfo(*next).heading);
}

void ExerciseFinishedTS::onStart() {
    if (std::optional<Exercise> exercise = selectedExercise()) markExerciseFinished(engine().preferences(), *exercise);
}

void ProgressTicksTS::onStart() {
    const Preferences& prefs = engine().preferences();
    for (const ExerciseInfo& info : kExercises)
        if (Object* tick = ticks[indexOf(info.exercise)]) tick->setActive(exerciseFinished(prefs, info.exercise));
    // "IsFirst" is still as the previous opening left it: not 0 means a returning learner.
    if (WelcomeText && prefs.getInt("IsFirst", 0) != 0) WelcomeText->setText(welcomeBackText(prefs));
}

}  // namespace survexa
