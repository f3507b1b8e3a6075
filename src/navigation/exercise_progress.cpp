#include "navigation/exercise_progress.h"

#include "navigation/main_singleton_controller.h"
#include "platform/engine.h"

namespace survexa {

namespace {

bool listed(const std::string& list, std::string_view name) {
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        if (std::string_view(list).substr(begin, end - begin) == name) return true;
        begin = end + 1;
    }
    return false;
}

const char* selectedName() {
    const MainSingletonControllerTS* s = MainSingletonControllerTS::MyInstance;
    if (!s) return nullptr;
    if (s->GetStationOrientation()) return "StationOrientation";
    if (s->GetObservation()) return "Observation";
    if (s->GetResection()) return "Resection";
    if (s->GetSettingOut()) return "SettingOut";
    if (s->GetTilt()) return "Tilt";
    return nullptr;
}

}  // namespace

bool exerciseFinished(const Preferences& prefs, std::string_view name) {
    return listed(prefs.getString(kFinishedExercisesKey), name);
}

void markExerciseFinished(Preferences& prefs, std::string_view name) {
    std::string list;
    bool known = false;
    for (const ExerciseRow& row : kExerciseRows) {
        bool finished = row.name == name || exerciseFinished(prefs, row.name);
        known = known || row.name == name;
        if (!finished) continue;
        if (!list.empty()) list += ',';
        list += row.name;
    }
    if (known && list != prefs.getString(kFinishedExercisesKey)) prefs.setString(kFinishedExercisesKey, list);
}

const ExerciseRow* nextUnfinishedExercise(const Preferences& prefs) {
    for (const ExerciseRow& row : kExerciseRows)
        if (!exerciseFinished(prefs, row.name)) return &row;
    return nullptr;
}

std::string welcomeBackText(const Preferences& prefs) {
    const ExerciseRow* next = nextUnfinishedExercise(prefs);
    if (!next) return "Welcome back. All five exercises are done: practise any of them again.";
    std::string text = "Welcome back. Next up: ";
    text += next->caption;
    return text;
}

void ExerciseFinishedTS::onStart() {
    if (const char* name = selectedName()) markExerciseFinished(engine().preferences(), name);
}

void ProgressTicksTS::onStart() {
    const Preferences& prefs = engine().preferences();
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i]) ticks[i]->setActive(exerciseFinished(prefs, kExerciseRows[i].name));
    // "IsFirst" is still as the previous opening left it: not 0 means a returning learner.
    if (WelcomeText && prefs.getInt("IsFirst", 0) != 0) WelcomeText->setText(welcomeBackText(prefs));
}

}  // namespace survexa
