// Attaches the five exercise controllers and the levelling behaviours of the practical scene.
// The set-up shows exactly one controller object, so only one exercise drives the panel. The foot
// screw behaviours sit on the levelling view and act only while it is shown; the levelling
// routine there is the tilt exercise's own.
#include "handling/bubble_colour.h"
#include "handling/levelling.h"
#include "navigation/exercises.h"
#include "panel/observation.h"
#include "panel/resection.h"
#include "panel/setting_out.h"
#include "panel/station_orientation.h"
#include "panel/tilt.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "scenes/practical_scene.h"

namespace survexa {

namespace {

template <class Controller>
Controller& attach(Scene& scene, Exercise exercise) {
    Object& object = scene.require(std::string(exerciseInfo(exercise).controller));
    auto& c = object.add<Controller>();
    c.source = object.get<AudioSource>();
    c.clip = scene.clip("key");
    c.HintPanel = &scene.require("HintPanel");
    c.InfoCanvas = &scene.require("InfoCanvas");
    c.InfoStart = &scene.require("InfoStart");
    c.InfoEnd = &scene.require("InfoEnd");
    c.TSCanvas = &scene.require("TSCanvas");
    c.TSInfoCanvas = &scene.require("TSInfoCanvas");
    c.Canvas = &scene.require("Canvas");
    c.TSInfoText = &scene.require<Text>("TSInfoText");
    c.TSInfoBtn = &scene.require<Button>("TSInfoBtn");
    c.SelectionImage = &scene.require("SelectionImage");
    for (const auto& key : InstrumentPanelController::keyFields()) c.*key.member = &scene.require<Button>(key.name);
    for (const auto& text : InstrumentPanelController::textFields()) c.*text.member = &scene.require<Text>(text.name);
    return c;
}

}  // namespace

void wireInstrumentPanel(Scene& scene) {
    Animator* selection = &scene.require<Animator>("SelectionImage");

    attach<StationOrientationTS>(scene, Exercise::StationOrientation).ImageAnimator = selection;
    attach<ObservationTS>(scene, Exercise::Observation).SelectionAnimator = selection;
    attach<ResectionTS>(scene, Exercise::Resection).ImageAnimator = selection;
    attach<SettingOutTS>(scene, Exercise::SettingOut).ImageAnimator = selection;

    auto& tilt = attach<TiltTS>(scene, Exercise::Tilt);
    tilt.ImageAnimator = selection;
    tilt.TiltCanvas = &scene.require("TiltCanvas");
    tilt.DisplayPanelImage = &scene.require("DisplayPanelImage");
    tilt.leftRightBottom = &scene.require("leftRightBottom");
    tilt.leftRightTop = &scene.require("leftRightTop");
    tilt.bubble = &scene.require("bubble");
    tilt.telescope = &scene.require("TiltTelescope");
    tilt.ImageArray = {"tilt_display", "tilt_levelled"};

    // The foot screws, on the levelling view.
    Object& view = scene.require("TiltCanvas");
    auto& twoScrews = view.add<yTiltTS>();
    twoScrews.ScrewA = &scene.require("ScrewA");
    twoScrews.ScrewB = &scene.require("ScrewB");
    twoScrews.Bubble = &scene.require("bubble");
    auto& thirdScrew = view.add<xTiltTS>();
    thirdScrew.ScrewT = &scene.require("ScrewT");
    thirdScrew.Bubble = &scene.require("bubble");
    auto& bubbleColour = view.add<BubbleColourTS>();
    bubbleColour.bubble = &scene.require("bubble");
    bubbleColour.bubbleImage = &scene.require<Image>("bubble");
    bubbleColour.leftRightTop = &scene.require("leftRightTop");
}

}  // namespace survexa
