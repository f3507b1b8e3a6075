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
        Exercise mark;
        const char* stored;
    } steps[] = {
        {Exercise::Tilt, "Tilt"},
        {Exercise::Observation, "Observation,Tilt"},
        {Exercise::Tilt, "Observation,Tilt"},  // again: unchanged
        {Exercise::StationOrientation, "StationOrientation,Observation,Tilt"},
    };
    for (const Step& s : steps) {
        markExerciseFinished(prefs, s.mark);
        EXPECT_EQ(prefs.getString(kFinishedExercisesKey), s.stored);
    }
    // A stored list is read by its names only: garbage around them counts for nothing, and is
    // dropped at the next mark.
    prefs.setString(kFinishedExercisesKey, "Tilt,,Resectionx,SettingOut");
    EXPECT_TRUE(exerciseFinished(prefs, Exercise::SettingOut));
    EXPECT_FALSE(exerciseFinished(prefs, Exercise::Resection));
    EXPECT_EQ(nextUnfinishedExercise(prefs), Exercise::StationOrientation);
    markExerciseFinished(prefs, Exercise::Resection);
    EXPECT_EQ(prefs.getString(kFinishedExercisesKey), "Resection,SettingOut,Tilt");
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
        for (const ExerciseInfo& info : kExercises)
            if (s["objects"][tickName(info.exercise)]["visible"].get<bool>())
                ticked += (ticked.empty() ? "" : ",") + std::string(info.flag);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(s["objects"]["OnboardingText"]["text"], c.welcome);
    }
}

}  // namespace
}  // namespace survexa
