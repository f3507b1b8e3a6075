// The main menu. Sections: the 3D instrument (AL, turning, rising in on "alstart"), the header
// with the information button and its blinking ring, the exercise panel BPanel (its card
// backPanel slides in on "trigon"), the scrollable information canvas, the onboarding panel that
// covers the menu at every opening, and the controller with its references and bindings.
#include "field_practice/entry.h"
#include "handling/idle_rotation.h"
#include "navigation/activity_changer.h"
#include "navigation/al_info_panel.h"
#include "navigation/back_button.h"
#include "navigation/exercise_progress.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/onboarding_script.h"
#include "navigation/scene_names.h"
#include "navigation/toast.h"
#include "platform/animation.h"
#include "platform/audio.h"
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
constexpr Vec3 kInstrumentRest{0.0f, 0.0f, 0.0f};
constexpr Vec3 kInstrumentLow{0.0f, -0.45f, 0.0f};  // where it rises from
constexpr float kCardRestY = 0.0f;
constexpr float kCardLowY = -70.0f;  // where the exercise card slides up from

Text& spaced(Text& text, float spacing) {
    text.object().add<LetterSpacingTS>().spacing(spacing);
    return text;
}
}  // namespace

void buildMenuScene(Scene& scene) {
    scene.create("MainSingletonController").add<MainSingletonControllerTS>();

    // ---- the instrument on its tripod, turning slowly on a survey mark ----
    Object& camera = scene.create("MenuCamera");
    auto& cam = camera.add<Camera>();
    cam.clearColor = {0.80f, 0.88f, 0.95f, 1};
    cam.fieldOfView = 40;
    camera.transform.localPosition = {-3.1f, 1.55f, 0.0f};
    camera.transform.localRotation = glm::quatLookAt(glm::normalize(Vec3(3.1f, -0.75f, 0.0f)), kAxisY);
    Object& stage = scene.create("AL");
    Material& ground = material(scene, "Ground", {0.55f, 0.68f, 0.45f, 1}, 0.05f, 4);
    Material& mark = material(scene, "Mark", {0.85f, 0.25f, 0.20f, 1}, 0.2f, 8);
    part(stage, "", meshes::cylinder(1.6f, 0.02f, 64), &ground, {0, -0.01f, 0});
    part(stage, "", meshes::cylinder(0.05f, 0.012f), &mark, {0, 0.006f, 0});
    InstrumentNames instrumentNames;
    instrumentNames.root = "AutoLevel";
    instrumentNames.body = "todBody";
    instrumentNames.telescope = "telescope";
    buildInstrument(scene, stage, instrumentNames);
    dressInStoredFinish(scene, "todBody", "telescope");
    Object& instrument = scene.require("AutoLevel");
    instrument.transform.localPosition = kInstrumentLow;
    instrument.add<AutolevelrotateTS>();
    auto& rise = instrument.add<Animator>();
    rise.onBool("alstart", true,
                AnimationClip{"InstrumentIn",
                              {AnimationTrack{.target = &instrument,
                                              .property = AnimatedProperty::Position,
                                              .to = kInstrumentRest,
                                              .duration = 0.9f}}});

    Object& ui = canvas(scene, "MenuCanvas", 0);

    // ---- header ----
    Object& header = stretched(ui, "MenuHeader", {0, 1}, {1, 1}, {0, -120}, {0, 0});
    fill(header, pal::kNavy);
    // The title sits low enough in the header to leave the top edge free for a caption over it.
    Object& title = stretched(header, "MenuTitle", {0, 0}, {1, 1}, {28, 28}, {110, 24});
    spaced(label(title, "SURVEXA", 42, TextAnchor::MiddleLeft, pal::kAccent, FontStyle::Bold), 18);
    Object& subtitle = stretched(header, "MenuSubtitle", {0, 0}, {1, 0}, {30, 12}, {110, -40});
    spaced(label(subtitle, "TOTAL STATION TRAINER", 17, TextAnchor::MiddleLeft, pal::kWhiteText), 12);
    Object& info = placed(ui, "InfoBtn", {1, 1}, {64, 64}, {-52, -60});
    button(info, "i", "", 32, pal::kAccent, pal::kNavy, 32);
    Object& attention = placed(ui, "RandLImage", {1, 1}, {88, 88}, {-52, -60});
    auto& ring = fill(attention, {pal::kAccent.r, pal::kAccent.g, pal::kAccent.b, 0.0f});
    ring.shape = ImageShape::Ring;
    ring.ringWidth = 0.16f;
    ring.raycastTarget = false;

    // ---- the exercise panel ----
    Object& panel = stretched(ui, "BPanel", {0, 0}, {1, 0}, {14, 14}, {14, -560});
    Object& card = stretched(panel, "backPanel", {0, 0}, {1, 1});
    card.transform.localPosition.y = kCardLowY;
    rounded(card, {1, 1, 1, 0.0f}, 22);
    auto& slide = card.add<Animator>();
    slide.onBool("trigon", true,
                 AnimationClip{"PanelIn",
                               {AnimationTrack{.target = &card,
                                               .property = AnimatedProperty::Position,
                                               .to = {card.transform.localPosition.x, kCardRestY, 0},
                                               .duration = 0.5f},
                                AnimationTrack{.target = &card,
                                               .property = AnimatedProperty::ImageColor,
                                               .toColor = {1, 1, 1, 0.94f},
                                               .duration = 0.5f}}});
    Object& heading = stretched(card, "ExercisesHeading", {0, 1}, {1, 1}, {26, -58}, {26, 14});
    spaced(label(heading, "EXERCISES", 20, TextAnchor::MiddleLeft, pal::kNavyLight, FontStyle::Bold), 20);
    for (int i = 0; i < static_cast<int>(kExerciseCount); ++i) {
        const ExerciseInfo& exercise = kExercises[static_cast<size_t>(i)];
        Object& b = placed(card, std::string(exercise.menuButton), {0.5f, 1}, {468, 60}, {0, -96.0f - 72.0f * i});
        button(b, std::string(exercise.menuCaption), std::string(exercise.menuCaptionName), 21, pal::kAccent,
               pal::kInk);
        // A small numbered badge on each exercise button.
        Object& badge = placed(b, "", {0, 0.5f}, {36, 36}, {32, 0});
        auto& dot = fill(badge, pal::kNavy);
        dot.shape = ImageShape::Circle;
        dot.raycastTarget = false;
        label(stretched(badge, ""), std::to_string(i + 1), 18, TextAnchor::MiddleCenter, pal::kAccent, FontStyle::Bold);
        // The done mark at the row's end, shown once the exercise was played to its close.
        Object& tick = placed(b, tickName(exercise.exercise), {1, 0.5f}, {40, 40}, {-32, 0});
        auto& mark = fill(tick, kWhite, "tick");
        mark.raycastTarget = false;
        mark.preserveAspect = true;
        tick.setActive(false);
    }
    Object& parts = placed(card, "PartsBtn", {0.25f, 0}, {222, 64}, {7, 50});
    button(parts, "PARTS", "", 21, pal::kNavyLight, pal::kWhiteText);
    Object& finishes = placed(card, "FinishesBtn", {0.75f, 0}, {222, 64}, {-7, 50});
    button(finishes, "FINISHES", "", 21, pal::kNavyLight, pal::kWhiteText);
    // Field practice sits just above the exercise card, on the panel that shows and hides it.
    Object& fieldPractice = placed(panel, std::string(kFieldPracticeEntry.menuButton), {0.5f, 1}, {468, 60}, {0, 42});
    button(fieldPractice, std::string(kFieldPracticeEntry.menuCaption), "", 21, pal::kNavy, pal::kAccent);

    // ---- the scrollable information canvas ----
    Object& scroll = canvas(scene, "ScrollInfoCanvas", 20);
    scroll.setActive(false);
    Object& shade = stretched(scroll, "");
    fill(shade, pal::kShade);
    Object& sheet = stretched(scroll, "", {0, 0}, {1, 1}, {26, 90}, {26, 90});
    rounded(sheet, pal::kPaper, 20);
    Object& aboutTitle = stretched(sheet, "AboutTitle", {0, 1}, {1, 1}, {30, -90}, {30, 24});
    spaced(label(aboutTitle, "ABOUT SURVEXA", 28, TextAnchor::MiddleLeft, pal::kNavy, FontStyle::Bold), 10);
    Object& about = stretched(sheet, "", {0, 0}, {1, 1}, {30, 190}, {30, 100});
    label(about,
          "Survexa leads you through what a site engineer does with a total station: levelling the instrument, "
          "station orientation, observation, resection and setting out.\n\n"
          "Work the 3D instrument by touch: focus the telescope, sharpen the crosshair and bring the staff to it "
          "with the motion screws. Then press the cued keys of the instrument panel, whose display changes page by "
          "page as the real one does.\n\n"
          "PARTS names and explains the knobs and levels of the instrument; FINISHES dresses it in silver, gold or "
          "platinum.",
          20, TextAnchor::UpperLeft, pal::kInk);
    Object& feedback = placed(sheet, "FeedbackBtn", {0.5f, 0}, {320, 62}, {0, 112});
    button(feedback, "RATE AND REVIEW", "", 21, pal::kAccent, pal::kInk);
    Object& close = placed(sheet, "InfoCloseBtn", {0.5f, 0}, {320, 62}, {0, 42});
    button(close, "CLOSE", "", 21, pal::kNavyLight, pal::kWhiteText);

    // ---- the onboarding panel: covers the menu until its button is pressed ----
    Object& onboarding = canvas(scene, "OnboardingPanel", 30);
    Object& onboardingBack = stretched(onboarding, "");
    fill(onboardingBack, pal::kNavy);
    Object& picture = placed(onboarding, "InfoImage", {0.5f, 0.6f}, {460, 460});
    auto& pictureImage = fill(picture, kWhite, "onboarding_welcome");
    pictureImage.raycastTarget = false;
    pictureImage.preserveAspect = true;
    Object& welcome = stretched(onboarding, "OnboardingText", {0, 0.21f}, {1, 0.33f}, {36, 0}, {36, 0});
    label(welcome, "Learn the total station the way it is used on site: level it, sight with it, measure with it.", 22,
          TextAnchor::MiddleCenter, pal::kWhiteText);
    Object& start = placed(onboarding, "OnboardingBtn", {0.5f, 0}, {360, 76}, {0, 120});
    button(start, "GET STARTED", "", 26, pal::kAccent, pal::kInk, 38);
    Object& skip = placed(onboarding, "OnboardingCloseBtn", {1, 1}, {60, 60}, {-48, -48});
    button(skip, "X", "", 24, pal::kNavyLight, pal::kWhiteText, 30);

    // ---- the notice of a link that did not open; kept across scene loads ----
    Object& toastCanvas = canvas(scene, "ToastCanvas", 90);
    Object& toastPanel = placed(toastCanvas, "Toast", {0.5f, 0}, {480, 72}, {0, 170});
    auto& toastBack = rounded(toastPanel, {0.08f, 0.09f, 0.11f, 0.92f}, 36);
    toastBack.raycastTarget = false;
    Object& toastText = stretched(toastPanel, "ToastText", {0, 0}, {1, 1}, {20, 0}, {20, 0});
    auto& toastMessage = label(toastText, "", 19, TextAnchor::MiddleCenter, pal::kWhiteText);
    auto& toast = toastCanvas.add<ToastTS>();
    toast.Panel = &toastPanel;
    toast.Background = &toastBack;
    toast.Message = &toastMessage;

    // ---- the controller ----
    // ActivityChangerTS comes before OnBoardingScript: the opening is counted before the
    // onboarding panel picks its picture, so a returning learner sees the second picture from
    // the second opening on.
    Object& controller = scene.create("MenuController");
    auto& source = controller.add<AudioSource>();
    // The progress reads "IsFirst" before the menu's controller marks the first run.
    auto& progress = controller.add<ProgressTicksTS>();
    for (const ExerciseInfo& exercise : kExercises)
        progress.ticks[indexOf(exercise.exercise)] = &scene.require(tickName(exercise.exercise));
    progress.WelcomeText = &scene.require<Text>("OnboardingText");
    auto& menu = controller.add<ActivityChangerTS>();
    controller.add<BackButtonTS>();
    auto& onboardingScript = controller.add<OnBoardingScript>();
    controller.add<TextChangeTS>().SOText = &scene.require<Text>("SOText");
    menu.source = &source;
    menu.clip = scene.clip("welcome");
    menu.btnclip = scene.clip("button");
    menu.backPanel = &slide;
    menu.AutoLevel = &rise;
    menu.BPanel = &panel;
    menu.AL = &stage;
    menu.OnboardingPanel = &onboarding;
    menu.RandLImage = &ring;
    menu.ScrollInfoCanvas = &scroll;
    onboardingScript.backPanel = menu.backPanel;
    onboardingScript.AutoLevel = menu.AutoLevel;
    onboardingScript.BPanel = &panel;
    onboardingScript.AL = &stage;
    onboardingScript.ImageArray = {"onboarding_welcome", "onboarding_returning"};
    onboardingScript.InfoImage = &pictureImage;
    onboardingScript.OnboardingPanel = &onboarding;

    auto bind = [&](const char* buttonName, auto& behaviour, auto handler) {
        scene.require<Button>(buttonName).addListener(calls(behaviour, handler));
    };
    for (const ExerciseInfo& exercise : kExercises)
        scene.require<Button>(std::string(exercise.menuButton)).addListener([&menu, e = exercise.exercise] {
            menu.launchExercise(e);
        });
    bind("PartsBtn", menu, &ActivityChangerTS::OnPartsClicked);
    bind("FinishesBtn", menu, &ActivityChangerTS::OnFinishesClicked);
    // Field practice, the sibling of the exercises' table: a scene of its own, no selection flag.
    scene.require<Button>(std::string(kFieldPracticeEntry.menuButton)).addListener([&menu, &scene] {
        menu.playSound();
        scene.engine().loadScene(kFieldPracticeScene);
    });
    // On the first opening the entrances play under the onboarding panel; its button sets them
    // back, so that they play again where the learner sees them.
    scene.require<Button>("OnboardingBtn").addListener([&slide, &rise, &card, &instrument] {
        if (slide.getBool("trigon")) {
            slide.setBool("trigon", false);
            card.transform.localPosition.y = kCardLowY;
            card.get<Image>()->color.a = 0.0f;
        }
        if (rise.getBool("alstart")) {
            rise.setBool("alstart", false);
            instrument.transform.localPosition = kInstrumentLow;
        }
    });
    bind("OnboardingBtn", onboardingScript, &OnBoardingScript::onBoardingButtonClick);
    // Closing the welcome never leaves an empty menu: on a returning visit it brings the
    // panels in as the onboarding button does.
    bind("OnboardingCloseBtn", onboardingScript, &OnBoardingScript::dismissOnboarding);
    // The blinking ring points at the information button: once it has been found, the ring
    // stops where it is.
    bind("InfoBtn", menu, &ActivityChangerTS::playSound);
    bind("InfoBtn", menu, &ActivityChangerTS::OnInfoClicked);
    bind("InfoBtn", menu, &ActivityChangerTS::StopBlinking);
    bind("InfoCloseBtn", menu, &ActivityChangerTS::playSound);
    bind("InfoCloseBtn", menu, &ActivityChangerTS::OnInfoClosedClicked);
    bind("FeedbackBtn", menu, &ActivityChangerTS::playSound);
    bind("FeedbackBtn", menu, &ActivityChangerTS::OnFeedback);
}

}  // namespace survexa
