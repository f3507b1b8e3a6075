// The parts explorer. Sections: the camera; the introduction (a turning instrument and the
// two-page panel ImageAndTextPanel with IntroBtn and IntroSkipBtn); the explorer stage AutoLevel
// (shown when the introduction closes) whose eight named parts are tapped in 3D; the card with
// the selected part's title and description and a chip per part; the controller.
#include "handling/idle_rotation.h"
#include "navigation/al_info_panel.h"
#include "navigation/back_button.h"
#include "parts_explorer/selector_color.h"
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

// Tap boxes in each part's own space, a little larger than the part so that a finger finds it.
struct TapBox {
    const char* part;
    Vec3 center;
    Vec3 size;
};
constexpr TapBox kTapBoxes[] = {
    {"pitchScrew", {0, 0, 0}, {0.034f, 0.03f, 0.034f}},       {"focusScrew", {0, 0, -0.004f}, {0.044f, 0.044f, 0.02f}},
    {"tangentialScrewH", {0, 0, 0}, {0.03f, 0.026f, 0.026f}}, {"tangentialScrewV", {0, 0, 0}, {0.03f, 0.024f, 0.024f}},
    {"bubble", {0, 0.008f, 0}, {0.012f, 0.016f, 0.012f}},     {"bubble2", {-0.012f, 0, 0}, {0.008f, 0.008f, 0.03f}},
    {"level", {0, 0, 0}, {0.024f, 0.034f, 0.024f}},           {"gunSight", {0, 0.002f, 0}, {0.05f, 0.014f, 0.016f}},
};

}  // namespace

void buildPartsScene(Scene& scene) {
    Object& controller = scene.create("PartsController");
    controller.add<BackButtonTwoTS>();
    auto& source = controller.add<AudioSource>();

    // ---- camera: close on the instrument's head, from the observer's side and a little above ----
    Object& camera = scene.create("PartsCamera");
    auto& cam = camera.add<Camera>();
    cam.clearColor = {0.86f, 0.90f, 0.95f, 1};
    cam.fieldOfView = 30;
    const Vec3 eye{-1.013f, 1.637f, -0.208f};
    const Vec3 look{0.0f, 1.325f, 0.0f};
    camera.transform.localPosition = eye;
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(look - eye), kAxisY);

    // ---- the introduction: a turning instrument behind the two-page panel ----
    // Farther down the camera's line than the explorer's instrument, so that it shows whole
    // above the introduction panel.
    Object& introStage = scene.create("IntroStage");
    introStage.transform.localPosition = {1.29f, -0.24f, 0.27f};
    InstrumentNames introNames;
    introNames.root = "IntroStation";
    buildInstrument(scene, introStage, introNames);
    auto& spin = introStage.add<IntroAnimationScriptTS>();
    spin.TotalStation = &scene.require("IntroStation");

    // ---- the explorer stage ----
    Object& stage = scene.create("AutoLevel");
    stage.setActive(false);
    InstrumentNames names;
    names.root = "PartsInstrument";
    names.body = "PartsBody";
    names.pitchScrew = "pitchScrew";
    names.focusScrew = "focusScrew";
    names.horizontalScrew = "tangentialScrewH";
    names.verticalScrew = "tangentialScrewV";
    names.bubble = "bubble";
    names.bubble2 = "bubble2";
    names.level = "level";
    names.gunSight = "gunSight";
    InstrumentParts parts = buildInstrument(scene, stage, names);
    // Shown where the learner can see them: the circular level on top of the body in front of
    // the telescope, and the plummet's eyepiece at the front of the alidade.
    parts.bubble->transform.localPosition = {-0.035f, 0.029f, 0.0f};
    parts.bubble2->transform.localPosition = {-0.035f, 0.027f, 0.0f};
    parts.level->transform.localPosition = {-0.072f, -0.003f, 0.0f};
    parts.level->transform.localRotation = angleAxis(90.0f, kAxisZ);
    for (const TapBox& box : kTapBoxes) {
        auto& collider = scene.require(box.part).add<Collider>();
        collider.center = box.center;
        collider.size = box.size;
    }
    Material& glow = material(scene, "Glow", {1.0f, 0.78f, 0.18f, 1}, 0.6f, 48);
    glow.emission = {0.85f, 0.55f, 0.05f, 1};

    // ---- the explorer card ----
    Object& ui = canvas(scene, "PartsCanvas", 0);
    Object& header = stretched(ui, "PartsHeader", {0, 1}, {1, 1}, {0, -96}, {0, 0});
    fill(header, pal::kNavy);
    Object& heading = stretched(header, "PartsHeading", {0, 0}, {1, 1}, {100, 0}, {20, 0});
    {
        auto& t = label(heading, "PARTS OF THE INSTRUMENT", 24, TextAnchor::MiddleLeft, pal::kWhiteText,
                        FontStyle::Bold);
        t.object().add<LetterSpacingTS>().spacing(8);
    }
    // Opaque, so that the tripod's legs behind it do not show through the text.
    Object& card = stretched(ui, "PartsCard", {0, 0}, {1, 0}, {14, 14}, {14, -400});
    rounded(card, {1, 1, 1, 1}, 20);
    Object& titleObject = stretched(card, "TitleText", {0, 1}, {1, 1}, {24, -64}, {24, 14});
    auto& title = label(titleObject, "", 26, TextAnchor::MiddleLeft, pal::kNavy, FontStyle::Bold);
    titleObject.add<LetterSpacingTS>().spacing(6);
    Object& accent = placed(card, "", {0, 1}, {60, 5}, {54, -70});
    fill(accent, pal::kAccent).raycastTarget = false;
    Object& bodyObject = stretched(card, "BodyText", {0, 0}, {1, 1}, {24, 126}, {24, 86});
    auto& body = label(bodyObject, "", 19, TextAnchor::UpperLeft, pal::kInk);

    using S = SelectorColorTS;
    struct Chip {
        const char* name;
        const char* caption;
        void (S::*handler)();
    };
    const Chip chips[] = {
        {"PitchScrewBtn", "CROSSHAIR", &S::SelectPitchScrew},
        {"FocusScrewBtn", "FOCUS", &S::SelectFocusScrew},
        {"HTangentialBtn", "H MOTION", &S::SelectHTangentialScrew},
        {"VTangentialBtn", "V MOTION", &S::SelectVTangentialScrew},
        {"BubbleBtn", "BUBBLE", &S::SelectBubble},
        {"GunBtn", "COLLIMATOR", &S::SelectGun},
        {"LevelScrewBtn", "PLUMMET", &S::SelectLevelScrew},
    };
    for (int i = 0; i < 7; ++i) {
        int row = i / 4, column = i % 4;
        int inRow = row == 0 ? 4 : 3;
        float x = (column + 0.5f) / static_cast<float>(inRow);
        Object& chip = placed(card, chips[i].name, {x, 0}, {row == 0 ? 114.0f : 150.0f, 44}, {0, 86.0f - 54.0f * row});
        button(chip, chips[i].caption, "", 15, pal::kNavyLight, pal::kWhiteText, 22);
    }
    Object& back = placed(ui, "BackBtn", {0, 1}, {60, 60}, {48, -48});
    button(back, "<", "", 30, pal::kNavyLight, pal::kWhiteText, 30);

    // ---- the introduction panel, over the explorer card ----
    Object& intro = canvas(scene, "IntroCanvas", 10);
    Object& panel = stretched(intro, "ImageAndTextPanel", {0, 0}, {1, 0}, {14, 14}, {14, -430});
    rounded(panel, pal::kNavy, 20);
    Object& introHeading = stretched(panel, "HeadingText", {0, 1}, {1, 1}, {28, -82}, {28, 22});
    auto& introTitle = label(introHeading, "", 40, TextAnchor::MiddleLeft, pal::kAccent, FontStyle::Bold);
    introHeading.add<LetterSpacingTS>().spacing(16);
    Object& introText = stretched(panel, "ImageText", {0, 0}, {1, 1}, {28, 116}, {28, 100});
    auto& introBody = label(introText, "", 22, TextAnchor::UpperLeft, pal::kWhiteText);
    Object& next = placed(panel, "IntroBtn", {1, 0}, {200, 66}, {-124, 58});
    button(next, "NEXT", "ButtonText", 22, pal::kAccent, pal::kInk, 33);
    Object& skipIntro = placed(panel, "IntroSkipBtn", {0, 0}, {150, 66}, {99, 58});
    button(skipIntro, "SKIP", "", 22, pal::kNavyLight, pal::kWhiteText, 33);

    // ---- the controller ----
    auto& selector = controller.add<SelectorColorTS>();
    selector.source = &source;
    selector.clip = scene.clip("select");
    selector.pitchScrew = parts.pitchScrew;
    selector.focusScrew = parts.focusScrew;
    selector.tangentialScrewH = parts.horizontalScrew;
    selector.tangentialScrewV = parts.verticalScrew;
    selector.bubble = parts.bubble;
    selector.bubble2 = parts.bubble2;
    selector.level = parts.level;
    selector.gunSight = parts.gunSight;
    selector.GlowMaterial = &glow;
    selector.MainBlack = scene.findMaterial("MainBlack");
    selector.TitleText = &title;
    selector.BodyText = &body;

    auto& introPanel = controller.add<alInfoPanelTS>();
    introPanel.source = &source;
    introPanel.clip = scene.clip("page");
    introPanel.ImageAndTextPanel = &panel;
    introPanel.HeadingText = &introTitle;
    introPanel.ButtonText = &scene.require<Text>("ButtonText");
    introPanel.ImageText = &introBody;
    introPanel.AutoLevel = &stage;
    spin.panel = &panel;

    struct Tap {
        const char* part;
        void (S::*handler)();
    };
    const Tap taps[] = {
        {"pitchScrew", &S::SelectPitchScrew},
        {"focusScrew", &S::SelectFocusScrew},
        {"tangentialScrewH", &S::SelectHTangentialScrew},
        {"tangentialScrewV", &S::SelectVTangentialScrew},
        {"bubble", &S::SelectBubble},
        {"bubble2", &S::SelectBubble},
        {"level", &S::SelectLevelScrew},
        {"gunSight", &S::SelectGun},
    };
    for (const Tap& tap : taps) scene.require<Collider>(tap.part).onTap.push_back(calls(selector, tap.handler));
    for (const Chip& chip : chips) scene.require<Button>(chip.name).addListener(calls(selector, chip.handler));
    // The chip of the selected part stands out, however the part was chosen.
    struct ChipLook {
        void (S::*handler)();
        Image* background;
        Text* caption;
    };
    std::vector<ChipLook> looks;
    for (const Chip& chip : chips) {
        Object& o = scene.require(chip.name);
        looks.push_back({chip.handler, o.get<Image>(), o.children().front()->get<Text>()});
    }
    auto marker = [looks](void (S::*handler)()) {
        return [looks, handler] {
            for (const ChipLook& look : looks) {
                bool on = look.handler == handler;
                look.background->color = on ? pal::kAccent : pal::kNavyLight;
                look.caption->color = on ? pal::kInk : pal::kWhiteText;
            }
        };
    };
    for (const Tap& tap : taps) scene.require<Collider>(tap.part).onTap.push_back(marker(tap.handler));
    for (const Chip& chip : chips) scene.require<Button>(chip.name).addListener(marker(chip.handler));
    marker (&S::SelectPitchScrew)();
    scene.require<Button>("BackBtn").addListener(calls(selector, &S::backButtonClicked));
    scene.require<Button>("IntroBtn").addListener(calls(introPanel, &alInfoPanelTS::ButtonClick));
    scene.require<Button>("IntroSkipBtn").addListener(calls(introPanel, &alInfoPanelTS::SkipButton));
    // The turning instrument belongs to the introduction: it goes when the panel has closed and
    // the explorer's own instrument stands in its place.
    auto introDone = [&panel, &introStage] {
        if (!panel.activeSelf()) introStage.setActive(false);
    };
    scene.require<Button>("IntroBtn").addListener(introDone);
    scene.require<Button>("IntroSkipBtn").addListener(introDone);
}

}  // namespace survexa
