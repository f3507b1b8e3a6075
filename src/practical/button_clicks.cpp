#include "practical/button_clicks.h"

#include <cassert>

#include "handling/crosshair_fader.h"
#include "handling/focus_script.h"
#include "handling/rotate_something.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

// ---- exercise and small helpers ----

Exercise selectedExercise() {
    const MainSingletonControllerTS* s = MainSingletonControllerTS::MyInstance;
    if (!s) return Exercise::None;
    if (s->GetStationOrientation()) return Exercise::StationOrientation;
    if (s->GetObservation()) return Exercise::Observation;
    if (s->GetResection()) return Exercise::Resection;
    if (s->GetSettingOut()) return Exercise::SettingOut;
    if (s->GetTilt()) return Exercise::Tilt;
    return Exercise::None;
}

namespace {

void show(Object* object, bool shown) {
    if (object) object->setActive(shown);
}
void setText(Text* text, const std::string& value) {
    if (text) text->setText(value);
}

// Which animator of the guide a trigger goes to.
enum class Animated { Staff, TotalStation, Camera };
struct Trigger {
    Animated animator;
    const char* name;
};

}  // namespace

// One press of the main button: the label it sets (none: unchanged), the triggers it fires and
// what else it does. The actions run in the order of the fields.
struct ButtonClicksTS::MainStep {
    const char* label = nullptr;
    std::vector<Trigger> triggers;
    bool hideMainButton = false;
    float depth = 0;  // 0: the telescope view's depth stays
    bool sight = false;
    bool panel = false;
};

namespace {

using Step = ButtonClicksTS::MainStep;
constexpr float kFront = 2, kBehind = -1;

const std::vector<Step>& observationSteps() {
    static const std::vector<Step> steps{
        {"ROTATE TS", {{Animated::Staff, "ObservationStaff"}}},
        {"TAKE SIGHT", {{Animated::TotalStation, "ObservationRotate"}, {Animated::Camera, "CameraOBS"}}},
        {"TS PANEL", {}, true, kFront, true},
        {nullptr, {}, false, kBehind, false, true},
    };
    return steps;
}

const std::vector<Step>& resectionSteps() {
    static const std::vector<Step> steps{
        {"MOVE PRISM", {}, false, 0, false, true},
        {"ROTATE TS", {{Animated::Staff, "ObservationStaff"}}},
        {"TAKE SIGHT", {{Animated::TotalStation, "ObservationRotate"}, {Animated::Camera, "CameraOBS"}}},
        {"TS PANEL", {}, true, kFront, true},
        {"MOVE PRISM", {}, false, kBehind, false, true},
        {"ROTATE TS", {{Animated::Staff, "ObservationStaffTwo"}}},
        {"TAKE SIGHT", {{Animated::TotalStation, "ResectionRotate"}, {Animated::Camera, "CameraRes"}}},
        // The second sight leaves the main button in view.
        {"TS PANEL", {}, false, kFront, true},
        {nullptr, {}, false, kBehind, false, true},
    };
    return steps;
}

// Setting out turns the instrument before the prism moves.
const std::vector<Step>& settingOutSteps() {
    static const std::vector<Step> steps{
        {"ROTATE TS", {}, false, 0, false, true},
        {"MOVE PRISM", {{Animated::TotalStation, "ObservationRotate"}, {Animated::Camera, "CameraOBS"}}},
        {"TAKE SIGHT", {{Animated::Staff, "ObservationStaff"}}},
        {"TS PANEL", {}, true, kFront, true},
        {"MOVE PRISM", {}, false, kBehind, false, true},
        {"TAKE SIGHT", {{Animated::Staff, "LastStaffMove"}}},
        {"TS PANEL", {}, false, kFront, true},
        {nullptr, {}, false, kBehind, false, true},
    };
    return steps;
}

}  // namespace

// ---- scene start ----

ButtonClicksTS::ButtonClicksTS() {
    expose("InfoButton", [this] { InfoButton(); });
    expose("SkipButton", [this] { SkipButton(); });
    expose("backButtonClicked", [this] { backButtonClicked(); });
    expose("ButtonClickOnStaOri", [this] { ButtonClickOnStaOri(); });
    expose("ButtonClickOnOBS", [this] { ButtonClickOnOBS(); });
    expose("ButtonClickOnResec", [this] { ButtonClickOnResec(); });
    expose("ButtonClickOnSettOut", [this] { ButtonClickOnSettOut(); });
    expose("ButtonClickOnTilt", [this] { ButtonClickOnTilt(); });
    expose("changeOrientation", [this] { changeOrientation(); });
    expose("SkipTargetSighting", [this] { SkipTargetSighting(); });
}

void ButtonClicksTS::onStart() {
    engine().preferences().setString("FIRSTTIME", "NO");

    StaOriTOne = "You will use it  at the begining of your project.";
    StaOriTTwo =
        "Once you have more than one temporary bench marks you will use either station orientation and "
        "resection to set up your instrument station";
    OBSTOne =
        "Just place the prism at the unknown point and use the Observation function from the total station "
        "panel.";
    OBSTTwo =
        "You can use this function to find the coordinates of any points visible to the instrument, you will "
        "use this function while ploting Temporary Bench Marks( TBM )";
    ResecTOne = "Step One: Look at the First point and enter its coordinates in the total station";
    ResecTTwo =
        "Step Two: Look at the Second point and enter its coordinates in the total station, and thats all "
        "you have to do, total station will calculate the coordinate of the instrument.";
    SOTOne = "STEP 1: Enter the coordinates of the point you want to plot on the ground";
    SOTTwo =
        "STEP 2: The total station will tell us distance and angle, rotate the total station such that the "
        "value of the angle is 0, this way you are directly looking of the point.";
    SOThree =
        "Step 3: Now that you know which way your point is, only thing you need to know is how far it is. So "
        "place the Prism approximatly at a distance that the total staion is displaying and take a sight. ";
    SOFour =
        "Total Staion will give you another distance with a + or - sign in front of it. + means that the point "
        "towards you and - means  the point is away from you. So move the prisim towards or away and take "
        "another sight, repeat this until you are right on top of the point.";
    StaOriTOneF =
        "Now that we know the coordinates of our total station we can use it to find out the coordintes "
        "of any other point on the site";
    StaOriTTwoF = "";
    OBSTOneF =
        "Now that we know how to calculate the coordinates of any point on the site, we can use our total "
        "station to set up some temporary bench marks which we will use later for resection";
    OBSTTwoF = "";
    ResecTOneF =
        "Now that you know how to use resection in a total station all that is left for you to learn is "
        "how to find a point with known coordinates on the site ";
    ResecTTwoF = "";
    SOTOneF =
        "Congratulations, now you know all the basic functions of the total station. Practice these "
        "functions again and agian in order to be good at these";
    SOTTwoF = "";
    TiltOne =
        "Total Station wont work if the tilt of the instrument is more than 3 seconds, it is difficult to "
        "level the instrument to such high precision with just the bubble level on the body of the "
        "instrument, the outer circle has a precison of 6 seconds, and the inner circle which has a "
        "precision of 3 seconds.";
    TiltTwo =
        "Procedure to level the instrument is the same, turn your telescope so that it is parallel to two "
        "screws,turn the two screws in the opposite direction to each other( one clockwise and the other "
        "anticloclwise ).";
    TiltThree =
        "Then turn the instrument so that it is perpendicular to the third screw, and use it to get the "
        "bubble to the centre.";
    TiltFour =
        "Now once you get the bubble to the centre you can use the instrument ot calculate the distance. Now "
        "lets see how you will actually use it in reall life situation";
    TiltOneF =
        "Congratulations, now that the instrument is perfctly levelled we can start learning the basic four "
        "features of the total station.";
    TiltTwoF = "";

    if (MainBtn) {
        switch (selectedExercise()) {
            case Exercise::StationOrientation: MainBtn->addListener([this] { ButtonClickOnStaOri(); }); break;
            case Exercise::Observation: MainBtn->addListener([this] { ButtonClickOnOBS(); }); break;
            case Exercise::Resection: MainBtn->addListener([this] { ButtonClickOnResec(); }); break;
            case Exercise::SettingOut: MainBtn->addListener([this] { ButtonClickOnSettOut(); }); break;
            case Exercise::Tilt: MainBtn->addListener([this] { ButtonClickOnTilt(); }); break;
            case Exercise::None: break;
        }
    }
    if (ViewPortCamera) ViewPortCamera->depth = kBehind;
}

// ---- info button ----

namespace {

// A picture page: the heading, the picture (-1: the picture stays) and the paragraph, which is
// one holder or two joined directly.
struct Page {
    const char* heading;
    int picture;
    std::string ButtonClicksTS::*text;
    std::string ButtonClicksTS::*textMore;
};

}  // namespace

void ButtonClicksTS::InfoButton() {
    const Exercise exercise = selectedExercise();
    if (click == 5) {
        if (exercise != Exercise::SettingOut || engine().preferences().getString("RATEUS") == "DONE") {
            engine().loadScene(kStartScene);
            show(InfoCanvas, false);
        } else {
            // What remains of the information canvas is the rate-us panel.
            show(InfoStart, false);
            show(InfoEnd, false);
        }
        return;
    }

    using B = ButtonClicksTS;
    struct Walk {
        std::vector<Page> pages;
        std::string B::*bodyOne;
        std::string B::*bodyTwo;
        std::string B::*closeOne;
        std::string B::*closeTwo;
    };
    Walk walk;
    switch (exercise) {
        case Exercise::None:
            if (click == 0) show(Canvas, false);
            return;
        case Exercise::StationOrientation:
            walk = {{{"STATION ORIENTATION", -1, &B::StaOriTOne, &B::StaOriTTwo}},
                    &B::StaOriTOne,
                    &B::StaOriTTwo,
                    &B::StaOriTOneF,
                    &B::StaOriTTwoF};
            break;
        case Exercise::Observation:
            walk = {{{"OBSERVATION", -1, &B::OBSTOne, nullptr}, {"OBSERVATION", 0, &B::OBSTTwo, nullptr}},
                    &B::OBSTOne,
                    &B::OBSTTwo,
                    &B::OBSTOneF,
                    &B::OBSTTwoF};
            break;
        case Exercise::Resection:
            walk = {{{"RESECTION", 1, &B::ResecTOne, nullptr}, {"RESECTION", 2, &B::ResecTTwo, nullptr}},
                    &B::ResecTOne,
                    &B::ResecTTwo,
                    &B::ResecTOneF,
                    &B::ResecTTwoF};
            break;
        case Exercise::SettingOut:
            walk = {{{"SETTING OUT", -1, &B::SOTOne, nullptr},
                     {"SETTING OUT", 3, &B::SOTTwo, nullptr},
                     {"SETTING OUT", 4, &B::SOThree, nullptr},
                     {"SETTING OUT", 5, &B::SOFour, nullptr}},
                    &B::SOTOne,
                    &B::SOTTwo,
                    &B::SOTOneF,
                    &B::SOTTwoF};
            break;
        case Exercise::Tilt:
            walk = {{{"TILT", -1, &B::TiltOne, nullptr},
                     {"TILT", 7, &B::TiltTwo, nullptr},
                     {"TILT", 8, &B::TiltThree, nullptr},
                     {"TILT", 9, &B::TiltFour, nullptr}},
                    &B::TiltOne,
                    &B::TiltTwo,
                    &B::TiltOneF,
                    &B::TiltTwoF};
            break;
    }

    const int pages = static_cast<int>(walk.pages.size());
    if (click < pages) {
        const Page& page = walk.pages[static_cast<size_t>(click)];
        setText(HeadingTxtImage, page.heading);
        if (page.picture >= 0 && InfoImage && page.picture < static_cast<int>(ImageArray.size()))
            InfoImage->picture = ImageArray[static_cast<size_t>(page.picture)];
        setText(BodyOneTxtImage, this->*page.text + (page.textMore ? this->*page.textMore : std::string()));
        if (click == 0) {
            setText(BodyTxtOne, this->*walk.bodyOne);
            setText(BodyTxtTwo, this->*walk.bodyTwo);
            if (exercise == Exercise::SettingOut) setText(InfoBtnTxt, "PERFORM PRACTICAL");
            click = 1;
            // The control overlay stays hidden while the introduction is read.
            show(Canvas, false);
        } else {
            ++click;
        }
    } else if (click == pages) {
        closingStep(this->*walk.closeOne, this->*walk.closeTwo);
    }
}

void ButtonClicksTS::closingStep(const std::string& one, const std::string& two) {
    setText(InfoBtnTxt, "CLOSE");
    show(Canvas, true);
    show(InfoCanvas, false);
    click = 5;
    setText(HeadingTxt, "GREAT JOB");
    setText(BodyTxtOne, one);
    setText(BodyTxtTwo, two);
}

// ---- skip and back ----

void ButtonClicksTS::SkipButton() {
    const std::string* one = nullptr;
    const std::string* two = nullptr;
    switch (selectedExercise()) {
        case Exercise::StationOrientation: one = &StaOriTOneF, two = &StaOriTTwoF; break;
        case Exercise::Observation: one = &OBSTOneF, two = &OBSTTwoF; break;
        case Exercise::Resection: one = &ResecTOneF, two = &ResecTTwoF; break;
        case Exercise::SettingOut: one = &SOTOneF, two = &SOTTwoF; break;
        case Exercise::Tilt: one = &TiltOneF, two = &TiltTwoF; break;
        case Exercise::None: break;
    }
    if (one) {
        setText(HeadingTxt, "GREAT JOB");
        setText(BodyTxtOne, *one);
        setText(BodyTxtTwo, *two);
    }
    setText(InfoBtnTxt, "CLOSE");
    show(Canvas, true);
    show(InfoCanvas, false);
    click = 5;
}

void ButtonClicksTS::backButtonClicked() { engine().loadScene(kStartScene); }

// ---- main button ----

void ButtonClicksTS::openPanel() {
    show(TSCanvas, true);
    engine().screen().setOrientation(Orientation::LandscapeLeft);
}

void ButtonClicksTS::takeSight() { coroutine = startRoutine(TargetSighting(), "TargetSighting"); }

void ButtonClicksTS::runMainSequence(const std::vector<MainStep>& steps, bool repeatLast) {
    if (buttonClick < 0 || buttonClick >= static_cast<int>(steps.size())) return;
    const MainStep& step = steps[static_cast<size_t>(buttonClick)];
    if (step.label) setText(MainBtnText, step.label);
    for (const Trigger& t : step.triggers) {
        Animator* animator = t.animator == Animated::Staff          ? Staff
                             : t.animator == Animated::TotalStation ? TotalStation
                                                                    : CameraAnimator;
        if (animator) animator->setTrigger(t.name);
    }
    if (step.hideMainButton) show(MainBtnObject, false);
    if (step.depth != 0 && ViewPortCamera) ViewPortCamera->depth = step.depth;
    if (step.sight) takeSight();
    if (step.panel) openPanel();
    const bool last = buttonClick == static_cast<int>(steps.size()) - 1;
    if (!(last && repeatLast)) ++buttonClick;
}

void ButtonClicksTS::ButtonClickOnStaOri() { openPanel(); }
void ButtonClicksTS::ButtonClickOnTilt() { openPanel(); }
void ButtonClicksTS::ButtonClickOnOBS() { runMainSequence(observationSteps(), true); }
void ButtonClicksTS::ButtonClickOnResec() { runMainSequence(resectionSteps(), false); }
void ButtonClicksTS::ButtonClickOnSettOut() { runMainSequence(settingOutSteps(), false); }

void ButtonClicksTS::changeOrientation() {
    const Exercise exercise = selectedExercise();
    if (exercise == Exercise::None || exercise == Exercise::Tilt) return;
    openPanel();
}

// ---- target sighting ----

void ButtonClicksTS::giveMaterial(Object* screw, survexa::Material* material) {
    if (!screw) return;
    if (auto* renderer = screw->get<MeshRenderer>()) renderer->material = material;
}

Routine ButtonClicksTS::TargetSighting() {
    assert(BlurCube && Material && TSstaff && "ButtonClicksTS::TargetSighting(): the scene left a field unset");
    show(SkipSightinfBtn, true);
    while (!inFocus(*BlurCube)) {
        show(LeftRight, true);
        show(TopDown, false);
        giveMaterial(FocusScrew, GlowMaterial);
        co_await nextFrame();
    }
    while (!crosshairSharp(*Material)) {
        show(LeftRight, true);
        show(TopDown, false);
        giveMaterial(FocusScrew, MainBlackMaterial);
        giveMaterial(PitchScrew, GlowMaterial);
        co_await nextFrame();
    }
    while (!horizontallyCentred(*TSstaff)) {
        show(LeftRight, true);
        show(TopDown, false);
        giveMaterial(PitchScrew, MainBlackMaterial);
        giveMaterial(HorizontalTS, GlowMaterial);
        co_await nextFrame();
    }
    while (!verticallyCentred(*TSstaff)) {
        show(LeftRight, false);
        show(TopDown, true);
        giveMaterial(HorizontalTS, MainBlackMaterial);
        giveMaterial(VerticalTS, GlowMaterial);
        co_await nextFrame();
    }
    giveMaterial(VerticalTS, MainBlackMaterial);
    show(TopDown, false);
    show(MainBtnObject, true);
    show(Canvas, true);
    co_await nextFrame();
}

void ButtonClicksTS::SkipTargetSighting() {
    stopRoutine(coroutine);
    show(LeftRight, false);
    show(TopDown, false);
    for (Object* screw : {FocusScrew, PitchScrew, HorizontalTS, VerticalTS}) giveMaterial(screw, MainBlackMaterial);
    show(MainBtnObject, true);
    show(SkipSightinfBtn, false);
}

}  // namespace survexa
