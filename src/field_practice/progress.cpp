/*
 * Keeps each task's progress and the tolerance settings in the preferences. recordAttempt reads
 * the stored progress, adds the new grade and writes back what changed, using a score where lower
 * is better. The tolerance functions share one table and one key builder, so reading, writing and
 * clearing meet the same keys. Nothing here calls save() on the preferences.
 */
#include "field_practice/progress.h"

#include <algorithm>
#include <cmath>

#include "platform/preferences.h"
#include "survey/angle.h"

namespace survexa::field {

std::string progressKey(survey::Task task, const char* field) {
    return "FieldPractice." + std::string(survey::taskName(task)) + "." + field;
}

TaskProgress readProgress(const Preferences& prefs, survey::Task task) {
    TaskProgress p;
    // A negative stored count is read as 0.
    p.attempts = std::max(0, prefs.getInt(progressKey(task, "Attempts"), 0));
    p.passed = prefs.getInt(progressKey(task, "Passed"), 0) != 0;
    p.best = prefs.getString(progressKey(task, "Best"), "");
    p.bestScore = prefs.getInt(progressKey(task, "BestScore"), -1);
    return p;
}

int gradeScore(const survey::Grade& grade) {
    double worst = 0.0;
    for (const survey::Criterion& c : grade.criteria) {
        // A value of 6 against a tolerance of 10 gives 0.6 and in the end a score of 600. A value
        // that is not finite, or a tolerance that is not positive, counts as 1000 tolerances.
        double ratio = c.tolerance > 0 && std::isfinite(c.value) ? std::fabs(c.value) / c.tolerance : 1000.0;
        worst = std::max(worst, ratio);
    }
    // The cap holds the score to 1,000,000, which fits an int. A grade without criteria scores 0.
    return static_cast<int>(std::lround(std::min(worst, 1000.0) * 1000.0));
}

namespace {

// Picks the criterion that used the largest share of its tolerance, not the largest value: 6 of 10
// goes before 8 of 20. Without criteria the figure is empty.
std::string mainFigure(const survey::Grade& grade) {
    const survey::Criterion* main = nullptr;
    for (const survey::Criterion& c : grade.criteria)
        if (!main ||
            (std::isfinite(c.value) && std::fabs(c.value) / c.tolerance > std::fabs(main->value) / main->tolerance))
            main = &c;
    if (!main || !std::isfinite(main->value)) return "";
    if (main->unit == "arcsec") return survey::formatArcsec(std::fabs(main->value));
    return std::to_string(std::lround(std::fabs(main->value))) + " mm";
}

}  // namespace

TaskProgress recordAttempt(Preferences& prefs, const survey::Grade& grade) {
    TaskProgress p = readProgress(prefs, grade.task);
    p.attempts += 1;
    prefs.setInt(progressKey(grade.task, "Attempts"), p.attempts);
    // Passing is kept for good: a later failed attempt does not clear it.
    if (grade.passed && !p.passed) {
        p.passed = true;
        prefs.setInt(progressKey(grade.task, "Passed"), 1);
    }
    int score = gradeScore(grade);
    std::string figure = mainFigure(grade);
    // Failed attempts compete for the best as well. A tie keeps the earlier figure, and an attempt
    // without a figure is not stored as best.
    if (!figure.empty() && (p.bestScore < 0 || score < p.bestScore)) {
        p.bestScore = score;
        p.best = figure;
        prefs.setInt(progressKey(grade.task, "BestScore"), score);
        prefs.setString(progressKey(grade.task, "Best"), figure);
    }
    return p;
}

std::string progressMark(const TaskProgress& p) {
    // The best figure is shown only once the task is passed; before that the mark counts attempts,
    // and with none it is empty.
    if (p.passed) return p.best.empty() ? std::string("PASSED") : "PASSED \u00b7 best " + p.best;
    if (p.attempts == 1) return "1 attempt";
    if (p.attempts > 1) return std::to_string(p.attempts) + " attempts";
    return "";
}

// The first entry of each row becomes part of the stored key, so changing it would orphan values
// already saved. The member pointer lets readTolerances set the figure without a case for each
// row.
const std::array<ToleranceSetting, 6> kToleranceSettings{{
    {"HorizontalMm", &survey::Tolerances::horizontalMm, "HORIZONTAL", "a point's position", "mm"},
    {"HorizontalPpm", &survey::Tolerances::horizontalPpm, "PER DISTANCE", "added to it, per million", "ppm"},
    {"VerticalMm", &survey::Tolerances::verticalMm, "VERTICAL", "a point's height", "mm"},
    {"SetOutMm", &survey::Tolerances::setOutMm, "SET-OUT", "the staked point", "mm"},
    {"ErrorArcsec", &survey::Tolerances::errorArcsec, "c AND i", "each, from the two faces", "\u2033"},
    {"LevelArcsec", &survey::Tolerances::levelArcsec, "LEVEL", "tilt left after levelling", "\u2033"},
}};

std::string toleranceKey(const ToleranceSetting& setting) {
    return std::string("FieldPractice.Tolerance.") + setting.key;
}

survey::Tolerances readTolerances(const Preferences& prefs) {
    // Starts from the struct's defaults, which stand wherever no usable value is stored.
    survey::Tolerances t;
    for (const ToleranceSetting& setting : kToleranceSettings) {
        std::string key = toleranceKey(setting);
        // Only a positive figure replaces the default: a zero tolerance would fail every attempt.
        if (prefs.hasKey(key)) {
            int v = prefs.getInt(key, 0);
            if (v > 0) t.*setting.figure = v;
        }
    }
    return t;
}

int writeTolerance(Preferences& prefs, const ToleranceSetting& setting, int value) {
    // 0 is stored as 1 and 5000 as 999. The lower bound matters, since readTolerances ignores
    // figures that are not positive.
    value = std::clamp(value, kToleranceMin, kToleranceMax);
    prefs.setInt(toleranceKey(setting), value);
    return value;
}

void clearTolerances(Preferences& prefs) {
    // The keys are deleted rather than set to default figures, so readTolerances falls back to
    // whatever the struct holds.
    for (const ToleranceSetting& setting : kToleranceSettings) prefs.deleteKey(toleranceKey(setting));
}

}  // namespace survexa::field
