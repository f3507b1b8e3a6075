/*
 * Connects the scene builders to the engine under their scene names and turns a completed exercise
 * into practice credit. The completion listener looks up the skills of the exercise and records
 * them as successes in the engine's preferences, so one call sets up both the scenes and the
 * credit.
 */
#include "scenes/scenes.h"

#include "field_practice/skills.h"
#include "navigation/exercise_completion.h"
#include "platform/engine.h"

namespace survexa {

namespace {

// The skills each exercise practises: an exercise gone through to its end counts a success for them.
std::vector<assignments::Skill> skillsOf(Exercise exercise) {
    using assignments::Skill;
    switch (exercise) {
        case Exercise::StationOrientation: return {Skill::Sighting, Skill::Orientation};
        case Exercise::Observation: return {Skill::Sighting, Skill::Observation};
        case Exercise::Resection: return {Skill::Resection};
        case Exercise::SettingOut: return {Skill::SettingOut};
        case Exercise::Tilt: return {Skill::Levelling};
    }
    // Reached only by a value that matches no case above; the empty list leaves no skill to
    // credit.
    return {};
}

}  // namespace

void registerScenes(Engine& engine) {
    // The lambda captures nothing and gets its engine as a parameter, so it holds no reference
    // that could outlive one.
    setExerciseCompletedListener(
        [](Engine& e, Exercise exercise) { field::recordSkills(e.preferences(), skillsOf(exercise), true); });
    engine.registerScene(kStartScene, buildMenuScene);
    engine.registerScene(kPracticalScene, buildPracticalScene);
    engine.registerScene(kPartsScene, buildPartsScene);
    engine.registerScene(kFinishScene, buildFinishScene);
    engine.registerScene(kFieldPracticeScene, buildFieldPracticeScene);
}

}  // namespace survexa
