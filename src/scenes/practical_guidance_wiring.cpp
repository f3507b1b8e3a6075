// Attaches the walkthrough, main button, sighting and handling behaviours of the practical
// scene. The guide lives on an object of its own that stays shown for the whole visit, so its
// target sighting routine keeps running while the canvases come and go.
#include "handling/crosshair_fader.h"
#include "handling/focus_script.h"
#include "handling/rotate_something.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "practical/button_clicks.h"
#include "practical/main_button_controller.h"
#include "practical/sighting_hints.h"
#include "practical/telescope_haze.h"
#include "scenes/build.h"
#include "scenes/practical_scene.h"

namespace survexa {

// In practical_world.cpp: the prism pole's clips, which also move the staff in the telescope view.
void bindPrismMoves(Scene& scene);

void wirePracticalGuidance(Scene& scene) {
    bindPrismMoves(scene);

    Material& glow = build::material(scene, "Glow", {1.0f, 0.62f, 0.05f, 1}, 0.6f, 32);
    glow.emission = {0.95f, 0.55f, 0.05f, 1};
    Material& plain = *scene.findMaterial("MainBlack");
    Material& crosshair = *scene.findMaterial("CrossHair");

    Object& guide = scene.create("Guidance");
    auto& g = guide.add<ButtonClicksTS>();
    // Pictures of the introduction pages; index 6 is never shown.
    g.ImageArray = {"intro_observation_points",  "intro_resection_first",      "intro_resection_second",
                    "intro_setting_out_angle",   "intro_setting_out_distance", "intro_setting_out_adjust",
                    "intro_station_orientation", "intro_tilt_two_screws",      "intro_tilt_third_screw",
                    "intro_tilt_levelled"};
    g.InfoImage = &scene.require<Image>("InfoImage");
    g.HeadingTxtImage = &scene.require<Text>("HeadingTxtImage");
    g.BodyOneTxtImage = &scene.require<Text>("BodyOneTxtImage");
    g.InfoStart = &scene.require("InfoStart");
    g.InfoEnd = &scene.require("InfoEnd");
    g.SkipSightinfBtn = &scene.require("SkipSightinfBtn");
    g.MainBtnText = &scene.require<Text>("MainBtnText");
    g.TSCanvas = &scene.require("TSCanvas");
    g.InfoCanvas = &scene.require("InfoCanvas");
    g.Canvas = &scene.require("Canvas");
    g.TSstaff = &scene.require("TSstaff");
    g.BlurCube = &scene.require("BlurCube");
    g.Material = &crosshair;
    g.GlowMaterial = &glow;
    g.MainBlackMaterial = &plain;
    g.PitchScrew = &scene.require("PitchScrew");
    g.FocusScrew = &scene.require("FocusScrew");
    g.VerticalTS = &scene.require("VerticalTS");
    g.HorizontalTS = &scene.require("HorizontalTS");
    g.LeftRight = &scene.require("LeftRight");
    g.TopDown = &scene.require("TopDown");
    g.MainBtn = &scene.require<Button>("MainBtn");
    g.MainBtnObject = &scene.require("MainBtn");
    g.InfoBtnTxt = &scene.require<Text>("InfoBtnTxt");
    g.HeadingTxt = &scene.require<Text>("HeadingTxt");
    g.BodyTxtOne = &scene.require<Text>("BodyTxtOne");
    g.BodyTxtTwo = &scene.require<Text>("BodyTxtTwo");
    g.ViewPortCamera = &scene.require<Camera>("ViewPortCamera");
    g.Staff = &scene.require<Animator>("Staff");
    g.TotalStation = &scene.require<Animator>("TotalStation");
    g.CameraAnimator = &scene.require<Animator>("CameraAnimator");

    auto& hints = guide.add<SightingHintsTS>();
    hints.BlurCube = g.BlurCube;
    hints.Crosshair = &crosshair;
    hints.TSstaff = g.TSstaff;
    hints.LeftRight = g.LeftRight;
    hints.TopDown = g.TopDown;
    hints.LeftRightText = &scene.require<Text>("LeftRightText");
    hints.TopDownText = &scene.require<Text>("TopDownText");
    hints.StageTick = &scene.require("StageTick");
    hints.StageTickText = &scene.require<Text>("StageTickText");
    hints.source = &guide.add<AudioSource>();
    hints.doneClip = scene.clip("done");

    scene.require<Button>("InfoBtn").addListener(build::calls(g, &ButtonClicksTS::InfoButton));
    scene.require<Button>("SkipBtn").addListener(build::calls(g, &ButtonClicksTS::SkipButton));
    scene.require<Button>("BackBtn").addListener(build::calls(g, &ButtonClicksTS::backButtonClicked));
    scene.require<Button>("SkipSightinfBtn").addListener(build::calls(g, &ButtonClicksTS::SkipTargetSighting));
    // The exercise's own handler joins the main button when the scene starts. The panel
    // opener for station orientation listens as well; changeOrientation is left to scripts.
    Object& mainButton = scene.require("MainBtn");
    auto& opener = mainButton.add<MainButtonControllerScriptTS>();
    opener.TSCanvas = &scene.require("TSCanvas");
    mainButton.get<Button>()->addListener(build::calls(opener, &MainButtonControllerScriptTS::OnMainButtonClicked));

    // Handling. The three behaviours sit on the telescope view, in the reverse order of the
    // stages (sighting, crosshair, focus), so that one frame of finger movement works one stage
    // only: a stage that is reached in a frame takes the finger from the next frame on.
    Object& view = scene.require("TelescopeRig");
    Object& horizontal = scene.require("HorizontalTS");
    auto& sighting = view.add<RotateSomethingTS>();
    sighting.screw = &horizontal;
    sighting.Vscrew = &scene.require("VerticalTS");
    sighting.TSstaff = &scene.require("TSstaff");
    sighting.BlurCube = &scene.require("BlurCube");
    sighting.CrossHair = &scene.require("CrossHair");
    sighting.Material = &crosshair;
    sighting.Telescope = &scene.require("telescope");
    sighting.UpperBody = &scene.require("UpperBody");
    sighting.MainButton = &mainButton;

    Object& pitchScrew = scene.require("PitchScrew");
    auto& fader = view.add<CrossHairFaderTS>();
    fader.Material = &crosshair;
    fader.BlurCube = &scene.require("BlurCube");
    fader.Button = &mainButton;
    fader.PitchingScrew = &pitchScrew;

    Object& focusScrew = scene.require("FocusScrew");
    auto& focus = view.add<FocusScriptTS>();
    focus.FocusScrew = &focusScrew;
    focus.BlurCube = &scene.require("BlurCube");
    focus.ReadingStaff = &scene.require("TSstaff");

    auto& haze = view.add<TelescopeHazeTS>();
    haze.BlurCube = &scene.require("BlurCube");
    haze.Haze = scene.findMaterial("Blur");
}

}  // namespace survexa
