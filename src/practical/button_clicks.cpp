/*
 * Leads through an exercise's introduction and its closing step, driven by one counter, click.
 * onStart fills the text members, which the walkthrough table reaches through member pointers, so
 * it must run before InfoButton or SkipButton. Each InfoButton press shows the page the counter
 * points at, and the press after the last page runs closingStep. That method and SkipButton both
 * set the counter to kClosed, from where the next press loads the start scene or leaves the
 * rate-us panel.
 */
#include "practical/button_clicks.h"

#include <optional>

#include "navigation/exercise_completion.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "platform/engine.h"

namespace survexa {

namespace {

// The walkthrough's step once the closing step is shown.
constexpr int kClosed = 5;
// The telescope view's depth while the information canvas is read.
constexpr float kBehind = -1;

}  // namespace

void ButtonClicksTS::show(Object* object, bool shown) {
    // Scene references may be unset. The null checks here and in setText let a handler carry on
    // with the parts that are there.
    if (object) object->setActive(shown);
}

void ButtonClicksTS::setText(Text* text, const std::string& value) {
    if (text) text->setText(value);
}

// ---- scene start ----

ButtonClicksTS::ButtonClicksTS() {
    expose({
        SURVEXA_CALLABLE(ButtonClicksTS, InfoButton),
        SURVEXA_CALLABLE(ButtonClicksTS, SkipButton),
        SURVEXA_CALLABLE(ButtonClicksTS, backButtonClicked),
        SURVEXA_CALLABLE(ButtonClicksTS, ButtonClickOnStaOri),
        SURVEXA_CALLABLE(ButtonClicksTS, ButtonClickOnOBS),
        SURVEXA_CALLABLE(ButtonClicksTS, ButtonClickOnResec),
        SURVEXA_CALLABLE(ButtonClicksTS, ButtonClickOnSettOut),
        SURVEXA_CALLABLE(ButtonClicksTS, ButtonClickOnTilt),
        SURVEXA_CALLABLE(ButtonClicksTS, changeOrientation),
        SURVEXA_CALLABLE(ButtonClicksTS, SkipTargetSighting),
    });
}

void ButtonClicksTS::onStart() {
    engine().preferences().setString("FIRSTTIME", "NO");

    // Names ending in F hold the closing texts, the others the introduction. One text can serve in
    // two places: StaOriTOne goes into the picture page and into BodyTxtOne, so an edit here
    // changes both.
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
    // Of these four, the walkthrough uses the first two as body texts as well; SOThree and SOFour
    // serve it only as pages.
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

    // The handler is chosen once, from the exercise selected at this moment, while InfoButton and
    // SkipButton look the selection up on every press. With no exercise selected the main button
    // gets no listener here. The listener captures this object and its id is not kept, so the
    // object must live as long as the button can be clicked.
    if (MainBtn)
        if (const std::optional<Exercise> exercise = selectedExercise()) {
            auto handler = rowOf(mainButtonHandlers(), *exercise, "ButtonClicksTS::onStart()").handler;
            MainBtn->addListener([this, handler] { (this->*handler)(); });
        }
    // UiSystem::hitTest tries cameras of higher depth first, so any camera above -1 gets the
    // pointer before this one.
    if (ViewPortCamera) ViewPortCamera->depth = kBehind;
}

// ---- the walkthrough ----

namespace {

using B = ButtonClicksTS;

// A picture page under the exercise's heading: the picture (none: the picture stays) and the
// paragraph, which is one holder or two joined directly.
struct Page {
    // An index into ImageArray, checked against its size before use.
    std::optional<int> picture{};
    // A member pointer rather than a string, so one static table serves every instance and the
    // text is read when the page is shown. It must be set, because InfoButton follows it without a
    // check; textMore may stay null.
    std::string B::*text = nullptr;
    std::string B::*textMore = nullptr;
};

}  // namespace

// The pages of an exercise's introduction, the two holders the information canvas shows while
// it is read, and the two of the closing step.
struct ButtonClicksTS::Walkthrough {
    Exercise exercise;
    // The number of pages decides which press closes the walkthrough. It must stay below kClosed:
    // with five pages the counter would reach 5 after the last one, and InfoButton would take the
    // walkthrough for closed without running closingStep.
    std::vector<Page> pages;
    // Written on the first press only and left in place until the closing texts replace them,
    // whichever page is showing.
    std::string B::*bodyOne;
    std::string B::*bodyTwo;
    std::string B::*closeOne;
    std::string B::*closeTwo;
};

const std::array<ButtonClicksTS::Walkthrough, kExerciseCount>& ButtonClicksTS::walkthroughs() {
    // Built on the first call and shared from then on. The array would accept fewer rows than
    // kExerciseCount and fill the rest with null member pointers, so a new exercise needs its own
    // row here.
    static const std::array<Walkthrough, kExerciseCount> all{{
        {.exercise = Exercise::StationOrientation,
         .pages = {{.text = &B::StaOriTOne, .textMore = &B::StaOriTTwo}},
         .bodyOne = &B::StaOriTOne,
         .bodyTwo = &B::StaOriTTwo,
         .closeOne = &B::StaOriTOneF,
         .closeTwo = &B::StaOriTTwoF},
        {.exercise = Exercise::Observation,
         .pages = {{.text = &B::OBSTOne}, {.picture = 0, .text = &B::OBSTTwo}},
         .bodyOne = &B::OBSTOne,
         .bodyTwo = &B::OBSTTwo,
         .closeOne = &B::OBSTOneF,
         .closeTwo = &B::OBSTTwoF},
        {.exercise = Exercise::Resection,
         .pages = {{.picture = 1, .text = &B::ResecTOne}, {.picture = 2, .text = &B::ResecTTwo}},
         .bodyOne = &B::ResecTOne,
         .bodyTwo = &B::ResecTTwo,
         .closeOne = &B::ResecTOneF,
         .closeTwo = &B::ResecTTwoF},
        {.exercise = Exercise::SettingOut,
         .pages = {{.text = &B::SOTOne},
                   {.picture = 3, .text = &B::SOTTwo},
                   {.picture = 4, .text = &B::SOThree},
                   {.picture = 5, .text = &B::SOFour}},
         .bodyOne = &B::SOTOne,
         .bodyTwo = &B::SOTTwo,
         .closeOne = &B::SOTOneF,
         .closeTwo = &B::SOTTwoF},
        {.exercise = Exercise::Tilt,
         .pages = {{.text = &B::TiltOne},
                   {.picture = 7, .text = &B::TiltTwo},
                   {.picture = 8, .text = &B::TiltThree},
                   {.picture = 9, .text = &B::TiltFour}},
         .bodyOne = &B::TiltOne,
         .bodyTwo = &B::TiltTwo,
         .closeOne = &B::TiltOneF,
         .closeTwo = &B::TiltTwoF},
    }};
    return all;
}

void ButtonClicksTS::InfoButton() {
    // For Observation, with two pages, presses at counter 0 and 1 show the pages, the press at 2
    // runs the closing step and sets 5, and the press at 5 takes the branch below.
    const std::optional<Exercise> exercise = selectedExercise();
    if (click == kClosed) {
        // An empty selection also differs from SettingOut, so it leads to the start scene too.
        // Only SettingOut without a stored "DONE" stays here; the counter remains at kClosed, so
        // each further press asks the preference again.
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
    if (!exercise) {
        // The counter is not moved, so without an exercise it stays at 0 until SkipButton closes
        // the walkthrough.
        if (click == 0) show(Canvas, false);
        return;
    }

    const Walkthrough& walk = rowOf(walkthroughs(), *exercise, "ButtonClicksTS::InfoButton()");
    const int pages = static_cast<int>(walk.pages.size());
    // Counter values from 0 to pages - 1 are indexes into the pages, which is why the cast below
    // cannot go past the end.
    if (click < pages) {
        const Page& page = walk.pages[static_cast<size_t>(click)];
        setText(HeadingTxtImage, std::string(exerciseInfo(*exercise).heading));
        // If the image is unset or ImageArray is too short, the old picture stays but the page's
        // text still changes and the counter still moves on.
        if (page.picture && InfoImage && *page.picture < static_cast<int>(ImageArray.size()))
            InfoImage->picture = ImageArray[static_cast<size_t>(*page.picture)];
        setText(BodyOneTxtImage, this->*page.text + (page.textMore ? this->*page.textMore : std::string()));
        if (click == 0) {
            // These are the information canvas's own holders, apart from the heading and paragraph
            // of the picture page set above.
            setText(BodyTxtOne, this->*walk.bodyOne);
            setText(BodyTxtTwo, this->*walk.bodyTwo);
            // Only this exercise relabels the button here; for the others the label stays until
            // closingStep or SkipButton writes "CLOSE".
            if (exercise == Exercise::SettingOut) setText(InfoBtnTxt, "PERFORM PRACTICAL");
            click = 1;
            // The control overlay stays hidden while the introduction is read.
            show(Canvas, false);
        } else {
            ++click;
        }
    } else if (click == pages) {
        // Reached only when the counter equals the number of pages. Any other value short of
        // kClosed, such as 3 with two pages, does nothing.
        closingStep(this->*walk.closeOne, this->*walk.closeTwo);
        // SkipButton ends in the same closing state without this call, so a skipped introduction
        // is not reported as completed from there.
        exerciseCompleted(engine(), *exercise);
    }
}

void ButtonClicksTS::closingStep(const std::string& one, const std::string& two) {
    setText(InfoBtnTxt, "CLOSE");
    show(Canvas, true);
    // The closing texts are written while this canvas is hidden, so they are read once it is shown
    // again.
    show(InfoCanvas, false);
    click = kClosed;
    setText(HeadingTxt, "GREAT JOB");
    setText(BodyTxtOne, one);
    setText(BodyTxtTwo, two);
}

// ---- skip and back ----

void ButtonClicksTS::SkipButton() {
    // Without an exercise the heading and body texts stay as they are, but the steps after this
    // block still close the walkthrough.
    if (const std::optional<Exercise> exercise = selectedExercise()) {
        const Walkthrough& walk = rowOf(walkthroughs(), *exercise, "ButtonClicksTS::SkipButton()");
        setText(HeadingTxt, "GREAT JOB");
        setText(BodyTxtOne, this->*walk.closeOne);
        setText(BodyTxtTwo, this->*walk.closeTwo);
    }
    setText(InfoBtnTxt, "CLOSE");
    show(Canvas, true);
    show(InfoCanvas, false);
    // This jumps from any step. In Resection at counter 1 the second page is passed over, and the
    // next InfoButton press goes straight to the closed branch.
    click = kClosed;
}

// Leaves at any step without the rate-us check that InfoButton makes for SettingOut.
void ButtonClicksTS::backButtonClicked() { engine().loadScene(kStartScene); }

}  // namespace survexa
