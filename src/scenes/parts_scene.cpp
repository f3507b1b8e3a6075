// The parts explorer: the instrument, tapped part by part, with the chosen part's title and
// description.
#include "navigation/back_button.h"
#include "navigation/scene_names.h"
#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/scenes.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

void buildPartsScene(Scene& scene) {
    Object& controller = scene.create("PartsController");
    controller.add<BackButtonTwoTS>();

    Object& camera = scene.create("PartsCamera");
    auto& cam = camera.add<Camera>();
    cam.clearColor = {0.86f, 0.90f, 0.95f, 1};
    cam.fieldOfView = 30;
    camera.transform.localPosition = {-0.9f, 1.62f, -0.35f};
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(Vec3(0.9f, -0.2f, 0.35f)), kAxisY);

    Object& stage = scene.create("PartsStage");
    InstrumentNames names;
    names.root = "PartsInstrument";
    names.pitchScrew = "pitchScrew";
    names.focusScrew = "focusScrew";
    names.horizontalScrew = "tangentialScrewH";
    names.verticalScrew = "tangentialScrewV";
    names.bubble = "bubble";
    names.bubble2 = "bubble2";
    names.level = "level";
    names.gunSight = "gunSight";
    buildInstrument(scene, stage, names);
    for (const char* part : {"pitchScrew", "focusScrew", "tangentialScrewH", "tangentialScrewV", "bubble", "bubble2",
                             "level", "gunSight"}) {
        auto& collider = scene.require(part).add<Collider>();
        collider.size = Vec3(0.05f);
    }

    Object& ui = canvas(scene, "PartsCanvas", 0);
    Object& card = stretched(ui, "", {0, 0}, {1, 0}, {16, 16}, {16, -330});
    rounded(card, {1, 1, 1, 0.92f}, 18);
    label(stretched(card, "TitleText", {0, 1}, {1, 1}, {24, -70}, {24, 14}), "", 30, TextAnchor::MiddleLeft, pal::kNavy,
          FontStyle::Bold);
    label(stretched(card, "BodyText", {0, 0}, {1, 1}, {24, 20}, {24, 84}), "", 22, TextAnchor::UpperLeft, pal::kInk);
    Object& back = placed(ui, "BackBtn", {0, 1}, {64, 64}, {40, -40});
    button(back, "<", "", 30, pal::kNavyLight, pal::kWhiteText, 32);
    back.get<Button>()->addListener([&scene] { scene.engine().loadScene(kStartScene); });
}

}  // namespace survexa
