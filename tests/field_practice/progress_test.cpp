// Progress and tolerances in the preferences: attempts counted, the best result kept, a pass
// remembered, and tolerances read from their keys with the defaults for absent or unusable ones.
#include <gtest/gtest.h>

#include <limits>

#include "field_practice/progress.h"
#include "platform/preferences.h"

namespace survexa::field {
namespace {

survey::Grade grade(survey::Task task, double value, double tolerance, const char* unit = "mm") {
    survey::Criterion c;
    c.name = "horizontal";
    c.value = value;
    c.tolerance = tolerance;
    c.unit = unit;
    c.passed = value <= tolerance;
    return {task, c.passed, {c}, c.passed ? "" : "a cause"};
}

TEST(Progress, AttemptsBestAndPass) {
    Preferences prefs;
    EXPECT_EQ(progressMark(readProgress(prefs, survey::Task::Resection)), "");
    recordAttempt(prefs, grade(survey::Task::Resection, 14.2, 10.0));
    EXPECT_EQ(progressMark(readProgress(prefs, survey::Task::Resection)), "1 attempt");
    recordAttempt(prefs, grade(survey::Task::Resection, 6.4, 10.0));
    recordAttempt(prefs, grade(survey::Task::Resection, 8.0, 10.0));  // passed, not the best
    TaskProgress p = recordAttempt(prefs,
                                   grade(survey::Task::Resection, std::numeric_limits<double>::infinity(), 10.0));
    EXPECT_EQ(p.attempts, 4);
    EXPECT_TRUE(p.passed);  // a later failure does not take a pass away
    EXPECT_EQ(p.best, "6 mm");
    EXPECT_EQ(p.bestScore, 640);
    EXPECT_EQ(progressMark(p), "PASSED \u00b7 best 6 mm");
    EXPECT_EQ(prefs.getInt("FieldPractice.resection.Attempts"), 4);
    EXPECT_EQ(prefs.getString("FieldPractice.resection.Best"), "6 mm");
    // Other tasks keep their own keys.
    EXPECT_FALSE(prefs.hasKey("FieldPractice.observation.Attempts"));
    EXPECT_EQ(recordAttempt(prefs, grade(survey::Task::TwoFace, 3.0, 5.0, "arcsec")).best, "3\u2033");
}

TEST(Progress, TolerancesFromTheirKeys) {
    Preferences prefs;
    survey::Tolerances defaults = readTolerances(prefs);
    EXPECT_EQ(defaults.horizontalMm, 10.0);
    EXPECT_EQ(defaults.horizontalPpm, 2.0);
    EXPECT_EQ(defaults.verticalMm, 15.0);
    EXPECT_EQ(defaults.setOutMm, 20.0);
    EXPECT_EQ(defaults.errorArcsec, 5.0);
    EXPECT_EQ(defaults.levelArcsec, 20.0);
    prefs.setInt("FieldPractice.Tolerance.SetOutMm", 50);
    prefs.setInt("FieldPractice.Tolerance.VerticalMm", 0);            // would fail every attempt
    prefs.setString("FieldPractice.Tolerance.HorizontalMm", "lots");  // not a number
    survey::Tolerances t = readTolerances(prefs);
    EXPECT_EQ(t.setOutMm, 50.0);
    EXPECT_EQ(t.verticalMm, 15.0);
    EXPECT_EQ(t.horizontalMm, 10.0);
}

}  // namespace
}  // namespace survexa::field
