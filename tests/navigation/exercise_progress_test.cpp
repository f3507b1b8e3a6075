// The learner's progress: exercises played to their close are kept in the menu's order under one
// preference; the menu ticks their rows and the welcome-back panel names the next one not done.
#include <gtest/gtest.h>

#include <string>

#include "navigation/exercise_progress.h"
#include "support/harness.h"

namespace survexa {
namespace {

using namespace survexa::testing;

TEST(ExerciseProgress, MarkingKeepsTheMenusOrderOnceEach) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Preferences& prefs = app.engine().preferences();
    struct Step {
        const char* mark;
        const char* stored;
    } steps[] = {
        {"Tilt", "Tilt"},
        {"Observation", "Observation,Tilt"},
        {"Tilt", "Observation,Tilt"},          // again: unchanged
        {"Parts", "Observation,Tilt"},         // not an exercise: ignored
        {"StationOrientation", "StationOrientation,Observation,Tilt"},
    };
    for (const Step& s : steps) {
        markExerciseFinished(prefs, s.mark);
        EXPECT_EQ(prefs.getString(kFinishedExercisesKey), s.stored) << s.mark;
    }
    // A stored list is read by its names only: garbage around them counts for nothing.
    prefs.setString(kFinishedExercisesKey, "Tilt,,Resectionx,SettingOut");
    EXPECT_TRUE(exerciseFinished(prefs, "SettingOut"));
    EXPECT_FALSE(exerciseFinished(prefs, "Resection"));
    EXPECT_STREQ(nextUnfinishedExercise(prefs)->name, "StationOrientation");
}

TEST(ExerciseProgress, TheMenuTicksTheRowsAndTheWelcomeNamesTheNextExercise) {
    struct Case {
        const char* prefs;
        const char* ticked;  // the rows ticked, in the menu's order
        const char* welcome;
    } cases[] = {
        {R"({"FinishedExercises": "Observation"})", "Observation",
         "Learn the total station the way it is used on site: level it, sight with it, measure with it."},
        {R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0})", "", "Welcome back. Next up: STATION ORIENTATION"},
        {R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0, "FinishedExercises": "StationOrientation,Tilt"})",
         "StationOrientation,Tilt", "Welcome back. Next up: OBSERVATION"},
        {R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0, "FinishedExercises": "StationOrientation,Observation,Resection,SettingOut,Tilt"})",
         "StationOrientation,Observation,Resection,SettingOut,Tilt",
         "Welcome back. All five exercises are done: practise any of them again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        TempDir dir;
        writeFile(dir.file("prefs.json"), c.prefs);
        App app(dir.file("prefs.json"));
        Json s = app.state("tap OnboardingCloseBtn");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        std::string ticked;
        for (const ExerciseRow& row : kExerciseRows)
            if (s["objects"][std::string(row.name) + "Tick"]["visible"].get<bool>())
                ticked += (ticked.empty() ? "" : ",") + std::string(row.name);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(s["objects"]["OnboardingText"]["text"], c.welcome);
    }
}

}  // namespace
}  // namespace survexa
