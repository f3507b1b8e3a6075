// The finish and sharing screen: three finishes for the instrument, share, rate, contact and the
// privacy policy.
#include "navigation/back_button.h"
#include "navigation/scene_names.h"
#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/scenes.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

void buildFinishScene(Scene& scene) {
    Object& controller = scene.create("FinishController");
    controller.add<BackButtonTwoTS>();

    Object& camera = scene.create("FinishCamera");
    auto& cam = camera.add<Camera>();
    cam.clearColor = {0.14f, 0.17f, 0.22f, 1};
    cam.fieldOfView = 35;
    camera.transform.localPosition = {-1.1f, 1.65f, 0.0f};
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(Vec3(1.1f, -0.18f, 0.0f)), kAxisY);
    Object& stage = scene.create("FinishStage");
    buildInstrument(scene, stage, InstrumentNames{.root = "FinishInstrument", .body = "todBody", .telescope = "telescope"});

    Object& ui = canvas(scene, "FinishCanvas", 0);
    Object& card = stretched(ui, "", {0, 0}, {1, 0}, {16, 16}, {16, -470});
    rounded(card, {1, 1, 1, 0.94f}, 18);
    const char* buttons[] = {"SilverBtn", "GoldBtn", "PlatinumBtn"};
    const char* captions[] = {"SILVER", "GOLD", "PLATINUM"};
    const char* states[] = {"SilverText", "GoldenText", "PlatinumText"};
    for (int i = 0; i < 3; ++i) {
        Object& b = placed(card, buttons[i], {(i + 0.5f) / 3.0f, 1}, {150, 110}, {0, -75});
        button(b, captions[i], "", 22, pal::kNavyLight, pal::kWhiteText);
        Object& state = placed(b, states[i], {0.5f, 0}, {140, 30}, {0, 20});
        label(state, "INACTIVE", 16, TextAnchor::MiddleCenter, pal::kAccent);
    }
    const char* actions[] = {"ShareBtn", "RateBtn", "ContactBtn", "PrivacyBtn"};
    const char* actionCaptions[] = {"SHARE", "RATE", "CONTACT", "PRIVACY POLICY"};
    for (int i = 0; i < 4; ++i) {
        Object& b = placed(card, actions[i], {i % 2 == 0 ? 0.27f : 0.73f, 0}, {230, 70}, {0, 180.0f - 90.0f * (i / 2)});
        button(b, actionCaptions[i], "", 20, pal::kAccent, pal::kInk);
    }
    Object& back = placed(ui, "BackBtn", {0, 1}, {64, 64}, {40, -40});
    button(back, "<", "", 30, pal::kNavyLight, pal::kWhiteText, 32);
    back.get<Button>()->addListener([&scene] { scene.engine().loadScene(kStartScene); });
}

}  // namespace survexa
