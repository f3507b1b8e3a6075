// The main menu: the selection object, the menu controller, the exercise, parts and finish
// buttons on BPanel, the information canvas and the onboarding panel that covers the menu at
// every opening.
#include "navigation/activity_changer.h"
#include "navigation/back_button.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/onboarding_script.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "scenes/build.h"
#include "scenes/instrument_model.h"
#include "scenes/scenes.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

void buildMenuScene(Scene& scene) {
    scene.create("MainSingletonController").add<MainSingletonControllerTS>();

    // 3D backdrop: the instrument on its tripod, seen from the front.
    Object& camera = scene.create("MenuCamera");
    auto& cam = camera.add<Camera>();
    cam.clearColor = {0.80f, 0.88f, 0.95f, 1};
    camera.transform.localPosition = {-2.2f, 1.55f, 0.0f};
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(Vec3(2.2f, -0.35f, 0.0f)), kAxisY);
    Object& stage = scene.create("MenuStage");
    buildInstrument(scene, stage, InstrumentNames{.root = "AutoLevel"});
    scene.require("AutoLevel").add<Animator>();

    Object& ui = canvas(scene, "MenuCanvas", 0);
    Object& header = stretched(ui, "backPanel", {0, 1}, {1, 1}, {0, -150}, {0, 0});
    fill(header, pal::kNavy);
    header.add<Animator>();
    Object& title = stretched(header, "", {0, 0}, {1, 1}, {24, 40}, {24, 16});
    label(title, "SURVEXA", 44, TextAnchor::MiddleLeft, pal::kAccent, FontStyle::Bold);
    Object& subtitle = stretched(header, "", {0, 0}, {1, 0}, {24, 12}, {24, -44});
    label(subtitle, "Total station trainer", 20, TextAnchor::MiddleLeft, pal::kWhiteText);

    Object& al = placed(ui, "AL", {0.5f, 1}, {492, 44}, {0, -182});
    rounded(al, {1, 1, 1, 0.85f}, 12);
    Object& alText = stretched(al, "");
    label(alText, "Pick an exercise to practise", 20, TextAnchor::MiddleCenter, pal::kInk);

    Object& panel = placed(ui, "BPanel", {0.5f, 0}, {492, 600}, {0, 330});
    rounded(panel, {1, 1, 1, 0.9f}, 18);
    const char* names[] = {"StationOrientationBtn", "ObservationBtn", "ResectionBtn", "SettingOutBtn", "TiltBtn"};
    const char* captions[] = {"STATION ORIENTATION", "OBSERVATION", "RESECTION", "SETTING OUT", "TILT"};
    for (int i = 0; i < 5; ++i) {
        Object& b = placed(panel, names[i], {0.5f, 1}, {440, 68}, {0, -52.0f - 80.0f * i});
        button(b, captions[i], "", 22, pal::kAccent, pal::kInk);
    }
    Object& parts = placed(panel, "PartsBtn", {0.25f, 0}, {206, 68}, {8, 56});
    button(parts, "PARTS", "", 22, pal::kNavyLight, pal::kWhiteText);
    Object& finishes = placed(panel, "FinishesBtn", {0.75f, 0}, {206, 68}, {-8, 56});
    button(finishes, "FINISHES", "", 22, pal::kNavyLight, pal::kWhiteText);

    Object& info = placed(ui, "InfoBtn", {1, 1}, {64, 64}, {-44, -75});
    button(info, "i", "", 30, pal::kAccent, pal::kNavy, 32);
    Object& attention = placed(ui, "RandLImage", {1, 1}, {84, 84}, {-44, -75});
    auto& ring = fill(attention, {pal::kAccent.r, pal::kAccent.g, pal::kAccent.b, 0.0f});
    ring.shape = ImageShape::Ring;
    ring.ringWidth = 0.18f;
    ring.raycastTarget = false;

    // The scrollable information canvas.
    Object& scroll = canvas(scene, "ScrollInfoCanvas", 20);
    scroll.setActive(false);
    Object& shade = stretched(scroll, "");
    fill(shade, pal::kShade);
    Object& card = stretched(scroll, "", {0, 0}, {1, 1}, {30, 120}, {30, 120});
    rounded(card, pal::kPaper, 18);
    Object& about = stretched(card, "", {0, 0}, {1, 1}, {28, 160}, {28, 28});
    label(about,
          "Survexa leads you through what a site engineer does with a total station: levelling the "
          "instrument, station orientation, observation, resection and setting out.\n\nWork the 3D "
          "instrument by touch and press the cued keys of the instrument panel, as you would on site.",
          22, TextAnchor::UpperLeft, pal::kInk);
    Object& feedback = placed(card, "FeedbackBtn", {0.5f, 0}, {300, 64}, {0, 110});
    button(feedback, "RATE AND REVIEW", "", 22, pal::kAccent, pal::kInk);
    Object& close = placed(card, "InfoCloseBtn", {0.5f, 0}, {300, 64}, {0, 40});
    button(close, "CLOSE", "", 22, pal::kNavyLight, pal::kWhiteText);

    // The onboarding panel covers the menu until its button is pressed.
    Object& onboarding = canvas(scene, "OnboardingPanel", 30);
    Object& onboardingBack = stretched(onboarding, "");
    fill(onboardingBack, pal::kNavy);
    Object& picture = placed(onboarding, "InfoImage", {0.5f, 0.62f}, {440, 440});
    fill(picture, kWhite, "onboarding_welcome").raycastTarget = false;
    Object& welcome = stretched(onboarding, "", {0, 0.2f}, {1, 0.32f}, {30, 0}, {30, 0});
    label(welcome, "Learn the total station the way it is used on site.", 24, TextAnchor::MiddleCenter,
          pal::kWhiteText);
    Object& start = placed(onboarding, "OnboardingBtn", {0.5f, 0}, {360, 76}, {0, 130});
    button(start, "GET STARTED", "", 26, pal::kAccent, pal::kInk);
    Object& skip = placed(onboarding, "OnboardingCloseBtn", {1, 1}, {64, 64}, {-44, -44});
    button(skip, "X", "", 26, pal::kNavyLight, pal::kWhiteText, 32);

    // The controller and its references.
    Object& controller = scene.create("MenuController");
    auto& source = controller.add<AudioSource>();
    auto& menu = controller.add<ActivityChangerTS>();
    controller.add<BackButtonTS>();
    auto& onboardingScript = controller.add<OnBoardingScript>();
    menu.source = &source;
    menu.clip = scene.clip("welcome");
    menu.btnclip = scene.clip("button");
    menu.backPanel = header.get<Animator>();
    menu.AutoLevel = scene.require("AutoLevel").get<Animator>();
    menu.BPanel = &panel;
    menu.AL = &al;
    menu.OnboardingPanel = &onboarding;
    menu.RandLImage = attention.get<Image>();
    menu.ScrollInfoCanvas = &scroll;
    onboardingScript.backPanel = menu.backPanel;
    onboardingScript.AutoLevel = menu.AutoLevel;
    onboardingScript.BPanel = &panel;
    onboardingScript.AL = &al;
    onboardingScript.ImageArray = {"onboarding_welcome", "onboarding_returning"};
    onboardingScript.InfoImage = picture.get<Image>();
    onboardingScript.OnboardingPanel = &onboarding;

    auto bind = [&](const char* buttonName, Behaviour& behaviour, const char* handler) {
        scene.require<Button>(buttonName).addListener(behaviour.handler(handler));
    };
    bind("StationOrientationBtn", menu, "OnStationOrientationClicked");
    bind("ObservationBtn", menu, "OnObservationClicked");
    bind("ResectionBtn", menu, "OnResectionClicked");
    bind("SettingOutBtn", menu, "OnSettingOutClicked");
    bind("TiltBtn", menu, "OnTiltClicked");
    bind("PartsBtn", menu, "OnPartsClicked");
    bind("FinishesBtn", menu, "OnFinishesClicked");
    bind("OnboardingBtn", onboardingScript, "onBoardingButtonClick");
    bind("OnboardingCloseBtn", onboardingScript, "closeOnboardingLayout");
    // Until the menu's information handlers exist, the info buttons show and hide the canvas.
    scene.require<Button>("InfoBtn").addListener([&scroll] { scroll.setActive(true); });
    scene.require<Button>("InfoCloseBtn").addListener([&scroll] { scroll.setActive(false); });
}

}  // namespace survexa
