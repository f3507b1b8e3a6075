// The practical scene: one generic scene dressed for the selected exercise when it starts.
#include "scenes/practical_scene.h"
#include "navigation/back_button.h"
#include "navigation/exercises.h"
#include "navigation/rate_us_controller.h"
#include "practical/game_initialiser.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/scenes.h"

namespace survexa {

using namespace build;

// Works in three passes: the builders create the objects, init receives pointers to them looked up
// by name, and the wiring calls attach behaviours. Renaming an object in a builder therefore means
// changing its lookups here and in the wiring.
void buildPracticalScene(Scene& scene) {
    // The scene controller comes first, so that the set-up runs before the other scene starts.
    Object& controller = scene.create("SceneController");
    auto& init = controller.add<GameInitialiserTS>();
    controller.add<BackButtonTwoTS>();

    buildPracticalWorld(scene);
    buildTelescopeView(scene);
    buildControlOverlay(scene);
    buildInformationCanvas(scene);
    buildInstrumentPanel(scene);
    // Follows buildInstrumentPanel, which creates the empty, inactive TiltCanvas that the
    // levelling view belongs to.
    buildLevellingView(scene);
    buildExerciseControllers(scene);

    init.ImageArray = {"intro_observation", "intro_resection", "intro_setting_out", "intro_station_orientation",
                       "intro_tilt"};
    init.todBody = &scene.require("todBody");
    init.telescope = &scene.require("telescope");
    init.InfoImage = &scene.require<Image>("InfoImage");
    createFinishMaterials(scene);
    init.Silver = scene.findMaterial("Silver");
    init.Gold = scene.findMaterial("Gold");
    init.Platinum = scene.findMaterial("Platinum");
    init.MainBtnText = &scene.require<Text>("MainBtnText");
    init.HeadingTxt = &scene.require<Text>("HeadingTxt");
    init.BodyOneTxt = &scene.require<Text>("BodyTxtOne");
    init.BodyTwoTxt = &scene.require<Text>("BodyTxtTwo");
    init.InfoCanvas = &scene.require("InfoCanvas");
    init.Canvas = &scene.require("Canvas");
    init.TSCanvas = &scene.require("TSCanvas");
    // Walks the same kExercises table that buildExerciseControllers used, so the names match. The
    // exercise behaviours are added to these objects later, by wireInstrumentPanel.
    for (const ExerciseInfo& exercise : kExercises)
        init.controller(exercise.exercise) = &scene.require(std::string(exercise.controller));
    init.HeadingTxtImage = &scene.require<Text>("HeadingTxtImage");
    init.BodyOneTxtImage = &scene.require<Text>("BodyOneTxtImage");

    wirePracticalGuidance(scene);
    attachRateUs(scene);
    // Relies on the AudioSource already put on each controller object, since attach stores a
    // pointer to it. All five controllers share one set of keys, display texts and selection
    // animator.
    wireInstrumentPanel(scene);
}

}  // namespace survexa
