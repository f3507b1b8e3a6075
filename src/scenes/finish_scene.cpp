// The finish and sharing screen. Sections: the instrument on a turntable in a studio light (the
// body and telescope show the finish being chosen); the card with the three finishes and their
// state labels; the share, rate, contact and privacy buttons; the controller.
#include "handling/camera_controller.h"
#include "handling/idle_rotation.h"
#include "navigation/al_info_panel.h"
#include "navigation/back_button.h"
#include "navigation/finish_buttons.h"
#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/meshes.h"
#include "scenes/scenes.h"
#include "text_effects/letter_spacing.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

namespace {

// One finish as the card offers it. The button and state strings double as object names, by which
// the button and its label are found again once they are built. look refers to an entry of the
// constexpr kFinishLooks table, which lives as long as the program, and handler is bound to a
// FinishButtonsTS object only when the listeners are attached.
struct Finish {
    const char* button;
    const char* caption;
    const char* state;
    const FinishLook& look;
    void (FinishButtonsTS::*handler)();
};
// The looks are picked by position, so reordering kFinishLooks would put another metal's colour
// and material behind these captions.
const Finish kFinishes[] = {
    {"SilverBtn", "SILVER", "SilverText", kFinishLooks[0], &FinishButtonsTS::silverFinish},
    {"GoldBtn", "GOLD", "GoldenText", kFinishLooks[1], &FinishButtonsTS::goldFinish},
    {"PlatinumBtn", "PLATINUM", "PlatinumText", kFinishLooks[2], &FinishButtonsTS::platinumFinish},
};

}  // namespace

// Objects are created and named first; the controller and the listeners at the end look them up by
// those names, so a lookup moved ahead of its object would have nothing to find.
void buildFinishScene(Scene& scene) {
    Object& controller = scene.create("FinishController");
    controller.add<BackButtonTwoTS>();
    auto& source = controller.add<AudioSource>();

    // ---- the instrument, turning on a turntable; the camera keeps its offset to it ----
    Object& stage = scene.create("FinishStage");
    Material& plinth = material(scene, "Plinth", {0.22f, 0.25f, 0.30f, 1}, 0.4f, 32);
    part(stage, "", meshes::cylinder(0.75f, 0.05f, 64), &plinth, {0, 0.025f, 0});
    Object& turntable = stage.addChild("Turntable");
    // The plinth is 0.05 thick and centred at 0.025, so its top lies at 0.05, where the turntable
    // sets the tripod's feet.
    turntable.transform.localPosition = {0, 0.05f, 0};
    InstrumentNames names;
    names.root = "FinishInstrument";
    names.body = "todBody";
    names.telescope = "telescope";
    buildInstrument(scene, turntable, names);
    // The rotation sits on the instrument's parent, so the instrument is carried round while the
    // plinth, a child of the stage, stays still.
    auto& turning = turntable.add<RotateTSTS>();
    turning.speed = 24.0f;

    Object& camera = scene.create("FinishCamera");
    auto& cam = camera.add<Camera>();
    cam.clearColor = {0.14f, 0.17f, 0.22f, 1};
    cam.fieldOfView = 34;
    const Vec3 eye{-1.948f, 2.254f, 0.0f};
    const Vec3 look{-0.398f, 1.424f, 0.0f};
    camera.transform.localPosition = eye;
    // quatLookAt needs a unit direction that is not parallel to the up axis. Here look - eye is
    // (1.55, -0.83, 0), a view along +x tilted about 28 degrees down.
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(look - eye), kAxisY);
    camera.add<CameraCOntrollerTS>().target = &scene.require("FinishInstrument").transform;

    // The finishes the buttons preview, the same as the practical scene applies; the stored one
    // is on the instrument from the start.
    dressInStoredFinish(scene, "todBody", "telescope");

    // ---- the card ----
    Object& ui = canvas(scene, "FinishCanvas", 0);
    Object& header = stretched(ui, "FinishHeader", {0, 1}, {1, 1}, {0, -96}, {0, 0});
    fill(header, {0.09f, 0.11f, 0.15f, 0.85f});
    Object& heading = stretched(header, "FinishHeading", {0, 0}, {1, 1}, {100, 0}, {20, 0});
    label(heading, "FINISHES", 28, TextAnchor::MiddleLeft, pal::kAccent, FontStyle::Bold)
        .object()
        .add<LetterSpacingTS>()
        .spacing(20);

    Object& card = stretched(ui, "FinishCard", {0, 0}, {1, 0}, {14, 14}, {14, -440});
    rounded(card, {1, 1, 1, 0.95f}, 20);
    Object& chooseTitle = stretched(card, "ChooseTitle", {0, 1}, {1, 1}, {24, -56}, {24, 14});
    label(chooseTitle, "DRESS YOUR INSTRUMENT", 18, TextAnchor::MiddleLeft, pal::kNavyLight, FontStyle::Bold)
        .object()
        .add<LetterSpacingTS>()
        .spacing(14);
    for (int i = 0; i < 3; ++i) {
        const Finish& f = kFinishes[i];
        // The anchors are the centres of three equal columns: 0.5 / 3 = 0.167, then 0.5, then
        // 0.833 of the card's width.
        Object& b = placed(card, f.button, {(i + 0.5f) / 3.0f, 1}, {152, 132}, {0, -134});
        rounded(b, pal::kNavy, 18);
        b.add<Button>();
        Object& swatch = placed(b, "", {0.5f, 1}, {52, 52}, {0, -38});
        auto& dot = fill(swatch, f.look.color);
        dot.shape = ImageShape::Circle;
        // The swatch lies over the button, so it must not take the pointer itself.
        dot.raycastTarget = false;
        Object& caption = placed(b, "", {0.5f, 0}, {144, 28}, {0, 50});
        label(caption, f.caption, 19, TextAnchor::MiddleCenter, pal::kWhiteText, FontStyle::Bold);
        // The label carries the name from the table because the controller's three Text references
        // are looked up by it below. It starts as INACTIVE for all three finishes, the stored one
        // included.
        Object& state = placed(b, f.state, {0.5f, 0}, {144, 24}, {0, 20});
        label(state, "INACTIVE", 14, TextAnchor::MiddleCenter, pal::kAccent);
    }
    struct Action {
        const char* button;
        const char* caption;
        void (FinishButtonsTS::*handler)();
    };
    const Action actions[] = {
        {"ShareBtn", "SHARE", &FinishButtonsTS::OnShareClicked},
        {"RateBtn", "RATE", &FinishButtonsTS::RateUs},
        {"ContactBtn", "CONTACT", &FinishButtonsTS::influencersContactUs},
        {"PrivacyBtn", "PRIVACY POLICY", &FinishButtonsTS::openPrivacyPolicy},
    };
    for (int i = 0; i < 4; ++i) {
        // The remainder of i picks the column and the integer division i / 2 the row: i = 0 and 1
        // sit at y = 126, i = 2 and 3 at 126 - 78 = 48. The offsets of 4 and -4 draw the two
        // columns together.
        Object& b = placed(card, actions[i].button, {i % 2 == 0 ? 0.26f : 0.74f, 0}, {232, 64},
                           {i % 2 == 0 ? 4.0f : -4.0f, 126.0f - 78.0f * (i / 2)});
        button(b, actions[i].caption, "", 19, i == 0 ? pal::kAccent : pal::kNavyLight,
               i == 0 ? pal::kInk : pal::kWhiteText);
    }
    Object& back = placed(ui, "BackBtn", {0, 1}, {60, 60}, {48, -48});
    button(back, "<", "", 30, pal::kNavyLight, pal::kWhiteText, 30);

    // ---- the controller ----
    auto& finishes = controller.add<FinishButtonsTS>();
    finishes.SilverText = &scene.require<Text>("SilverText");
    finishes.GoldenText = &scene.require<Text>("GoldenText");
    finishes.PlatinumText = &scene.require<Text>("PlatinumText");
    auto& greeting = controller.add<audioScript>();
    greeting.source = &source;
    greeting.clip = scene.clip("scene");

    for (const Finish& f : kFinishes) {
        // Each finish button gets two listeners: this one runs the controller's handler, the next
        // one changes the model on show.
        scene.require<Button>(f.button).addListener(calls(finishes, f.handler));
        // The turning instrument shows the finish at once.
        Material* m = scene.findMaterial(f.look.material);
        // The pointer m is looked up once and held by the listener. It is found because
        // dressInStoredFinish has already created all three finish materials, even when no finish
        // is stored.
        scene.require<Button>(f.button).addListener([&scene, m] {
            for (const char* name : {"todBody", "telescope"}) scene.require<MeshRenderer>(name).material = m;
        });
    }
    for (const Action& a : actions) scene.require<Button>(a.button).addListener(calls(finishes, a.handler));
    scene.require<Button>("BackBtn").addListener(calls(finishes, &FinishButtonsTS::backButtonClicked));
}

}  // namespace survexa
