#pragma once
// What the preferences keep of field practice: per task the attempts, whether it was passed and
// the best result; and the tolerances, which a teacher may set. Keys of their own, beside the
// exercises' keys, which stay as they are.
#include <array>
#include <string>

#include "survey/grading.h"

namespace survexa {
class Preferences;
}

namespace survexa::field {

struct TaskProgress {
    int attempts = 0;
    bool passed = false;
    std::string best;    // "6 mm", "3″": the best attempt's main figure
    int bestScore = -1;  // the best attempt's worst criterion, per mille of its tolerance; -1 none
};

// "FieldPractice.<task>.Attempts", ".Passed", ".Best", ".BestScore".
std::string progressKey(survey::Task task, const char* field);
TaskProgress readProgress(const Preferences& prefs, survey::Task task);
// Counts an attempt and keeps the best; returns the progress after it.
TaskProgress recordAttempt(Preferences& prefs, const survey::Grade& grade);
// The mark on the task list: "PASSED · best 6 mm", "2 attempts", or empty.
std::string progressMark(const TaskProgress& progress);
// How much of its tolerance the worst criterion used, per mille (capped).
int gradeScore(const survey::Grade& grade);

// "FieldPractice.Tolerance.HorizontalMm" and the like, whole numbers; absent keys give the defaults.
survey::Tolerances readTolerances(const Preferences& prefs);

// The tolerances a learner sets, in the settings page's order: the key's last part, the figure
// it sets, and how the page names it and its unit.
struct ToleranceSetting {
    const char* key;
    double survey::Tolerances::*figure;
    const char* title;
    const char* meaning;
    const char* unit;
};
extern const std::array<ToleranceSetting, 6> kToleranceSettings;
// The bounds of a stored tolerance, whole numbers.
inline constexpr int kToleranceMin = 1;
inline constexpr int kToleranceMax = 999;
std::string toleranceKey(const ToleranceSetting& setting);
// Stores one tolerance, held within the bounds; returns what was stored.
int writeTolerance(Preferences& prefs, const ToleranceSetting& setting, int value);
// Removes the stored tolerances: the defaults hold again.
void clearTolerances(Preferences& prefs);

}  // namespace survexa::field
