/*
 * Walks a learner through a resection along pages 1 to 13. F1 and Function lead to the menu, Enter
 * passes through the two menus, and F4 carries the exercise from page 6 to its end. Down follows
 * its own counter, downclick, and the info panel's button follows buttonClicks, so three counters
 * advance separately. The pages are fixed text, and each step writes a whole one.
 */
#include "panel/resection.h"

#include "platform/engine.h"

namespace survexa {

namespace {

// "Resection" is the fourth entry under the title, matching the three Down steps that end with
// ChangeSelection4.
const DisplayPage kMenu{
    {{
        {"Menu", "", "", ""},
        {},
        {"Coordinate", "", "", ""},
        {"S-O", "", "", ""},
        {"Offset", "", "", ""},
        {"Resection", "", "", ""},
    }},
    {"", "", "", ""},
};

const DisplayPage kResectionMenu{
    {{
        {"Resection", "", "", ""},
        {},
        {"NEZ", "", "", ""},
        {"Elevation", "", "", ""},
        {"Setting", "", "", ""},
        {},
    }},
    {"", "", "", ""},
};

// A sighted point before and after its distance is measured, and its coordinates; both points
// show the same readings under their own heading.
constexpr DisplayPage sighting(std::string_view heading) {
    // The outer braces open the page, the next the rows array and the third its inner built-in
    // array. The heading is kept as a view, so its characters must outlive the page; the literals
    // passed below do.
    return {{{
                {heading, "", "", ""},
                {"SD", "", "", ""},
                {"ZA", "133 57 44", "", ""},
                {"HAR", "69 11 17", "", ""},
                {},
                {},
            }},
            {"", "", "ANGLE", "MEAS"}};
}

// The angles repeat those of sighting, so that measuring appears to add just the distance and the
// height. Change a reading in both functions together.
constexpr DisplayPage measured(std::string_view heading) {
    return {{{
                {heading, "", "", ""},
                {"SD", "2.579m", "", ""},
                {"ZA", "133 57 44", "", ""},
                {"HAR", "69 11 17", "", ""},
                {"Ht", "1.2m", "", ""},
                {},
            }},
            {"", "", "NO", "YES"}};
}

// The labels are a parameter because the two points differ: F4 reads NEXT on the first point, but
// CALC on the second, where NEXT sits on F3.
constexpr DisplayPage coordinates(std::string_view heading, std::array<std::string_view, 4> softKeys) {
    return {{{
                {heading, "", "", ""},
                {"Np", "250.234", "", ""},
                {"Ep", "320.242", "", ""},
                {"Zp", "344.456", "", ""},
                {"Ht", "1.2m", "", ""},
                {},
            }},
            softKeys};
}

constexpr std::string_view kFirst = "Resection 1st PT";
constexpr std::string_view kSecond = "Resection 2st PT";
const DisplayPage kFirstPoint = sighting(kFirst);
const DisplayPage kFirstPointMeas = measured(kFirst);
const DisplayPage kFirstPointCoordinates = coordinates(kFirst, {"", "LOAD", "REC", "NEXT"});
const DisplayPage kSecondPoint = sighting(kSecond);
const DisplayPage kSecondPointMeas = measured(kSecond);
const DisplayPage kSecondPointCoordinates = coordinates(kSecond, {"LOAD", "REC", "NEXT", "CALC"});

const DisplayPage kStation{
    {{
        {},
        {"N", "230.334", "", ""},
        {"E", "345.455", "", ""},
        {"Z", "15.454", "", ""},
        {"dn", "0.0023m", "", ""},
        {"de", "0.0012m", "", ""},
    }},
    {"RESULT", "", "REC", "OK"},
};

const DisplayPage kSetAzimuth{
    {{
        {},
        {},
        {},
        {"SET AZIMUTH?", "", "", ""},
        {},
        {},
    }},
    {"", "", "NO", "YES"},
};

}  // namespace

ResectionTS::ResectionTS() {
    expose({
        SURVEXA_CALLABLE(ResectionTS, ChangeToPageTwo),
        SURVEXA_CALLABLE(ResectionTS, ChangeToPageTwoNext),
        SURVEXA_CALLABLE(ResectionTS, ChangeToMenu),
        SURVEXA_CALLABLE(ResectionTS, ChangeToResection),
        SURVEXA_CALLABLE(ResectionTS, ResectionFirstPoint),
        SURVEXA_CALLABLE(ResectionTS, ResectionFirstPointMeas),
        SURVEXA_CALLABLE(ResectionTS, FirstPoint),
        SURVEXA_CALLABLE(ResectionTS, ResectionSecondPoint),
        SURVEXA_CALLABLE(ResectionTS, ResectionSecondPointMeas),
        SURVEXA_CALLABLE(ResectionTS, SecondPoint),
        SURVEXA_CALLABLE(ResectionTS, OnCalcPressed),
        SURVEXA_CALLABLE(ResectionTS, OnOkPressed),
        SURVEXA_CALLABLE(ResectionTS, OnFOneClicked),
        SURVEXA_CALLABLE(ResectionTS, OnFfourClicked),
        SURVEXA_CALLABLE(ResectionTS, OnDownClicked),
        SURVEXA_CALLABLE(ResectionTS, OnEnterClicked),
        SURVEXA_CALLABLE(ResectionTS, OnFuncClicked),
        SURVEXA_CALLABLE(ResectionTS, TSInfoCLickListner),
    });
}

void ResectionTS::onStart() {
    connect(FOne, &ResectionTS::OnFOneClicked);
    connect(FFour, &ResectionTS::OnFfourClicked);
    connect(Bottom, &ResectionTS::OnDownClicked);
    connect(Enter, &ResectionTS::OnEnterClicked);
    connect(Function, &ResectionTS::OnFuncClicked);
    connect(TSInfoBtn, &ResectionTS::TSInfoCLickListner);
    // Each key that a later step colours has to be in this list; one left out would be given a
    // block never copied from it.
    openStartPage(
        {{FOne, &FOneBlock}, {FFour, &FFourBlock}, {Enter, &EnterBlock}, {Function, &FuncBLock}, {Bottom, &DownBLock}},
        FOneBlock, "Lets sight the first point");
}

void ResectionTS::OnFOneClicked() {
    playSound();
    switch (page) {
        // leaveStartPage itself sets the page to 2, so this case does not.
        case 1: leaveStartPage(FOneBlock, Function, FuncBLock); break;
        // Page 3 shows the second set of soft keys, on which F1 reads MENU instead of MEAS.
        case 3:
            show(SelectionImage);
            clearCue(FOne, FOneBlock);
            cue(Bottom, DownBLock);
            ChangeToMenu();
            page = 4;
            break;
        default: break;
    }
}

void ResectionTS::OnFuncClicked() {
    playSound();
    if (page != 2) return;
    clearCue(Function, FuncBLock);
    cue(FOne, FOneBlock);
    // This page puts MENU on F1, which is why the cue goes back to that key.
    ChangeToPageTwoNext();
    page = 3;
}

void ResectionTS::OnDownClicked() {
    playSound();
    // NOTE: Down does not look at the page: early presses already move the selection and count.
    DownBLock.normalColor = unpressedColor;
    DownBLock.highlightedColor = pressColor;
    assign(Bottom, DownBLock);
    // From 0, the presses fire selections 2, 3 and 4 in turn, and the count stops at 2.
    switch (downclick) {
        case 0:
            fire(ImageAnimator, "ChangeSelection2");
            downclick = 1;
            break;
        case 1:
            fire(ImageAnimator, "ChangeSelection3");
            downclick = 2;
            break;
        case 2:
            fire(ImageAnimator, "ChangeSelection4");
            cue(Enter, EnterBlock);
            // Undoes the highlight assigned before the switch: the selection has reached the last
            // entry, so the cue belongs to Enter.
            clearCue(Bottom, DownBLock);
            break;
        default: break;
    }
}

void ResectionTS::OnEnterClicked() {
    playSound();
    switch (page) {
        case 4:
            // Leaves the normal colour alone and adds the cue to the highlighted one, since Enter
            // is the next key on the second menu as well.
            cueHighlighted(Enter, EnterBlock);
            // The same selection image stays up over the second menu, until the next Enter hides
            // it.
            fire(ImageAnimator, "BackToOne");
            ChangeToResection();
            page = 5;
            break;
        case 5:
            clearCue(Enter, EnterBlock);
            hide(SelectionImage);
            // F4 is the key for all remaining steps, so it carries the cue in both its normal and
            // its highlighted state.
            cueBoth(FFour, FFourBlock);
            // The panel still holds the text given to openStartPage, as no step before this one
            // changes it.
            show(TSInfoCanvas);
            ResectionFirstPoint();
            page = 6;
            break;
        default: break;
    }
}

void ResectionTS::OnFfourClicked() {
    playSound();
    // F4 stays cued from page 6 to the end; these steps change no colour.
    switch (page) {
        // Pages 6, 7 and 8 show the first point sighted, measured and with coordinates; 9, 10 and
        // 11 do the same for the second. Page 12 shows the station and 13 the azimuth question.
        // Each case writes the next page and then moves the counter to it.
        case 6:
            ResectionFirstPointMeas();
            page = 7;
            break;
        case 7:
            show(TSInfoCanvas);
            setInfoText("This is where you would enter the coordinates of your first bench mark.");
            FirstPoint();
            page = 8;
            break;
        case 8:
            setInfoText("Lets Sight the second point.");
            show(TSInfoCanvas);
            ResectionSecondPoint();
            page = 9;
            break;
        case 9:
            ResectionSecondPointMeas();
            page = 10;
            break;
        case 10:
            show(TSInfoCanvas);
            setInfoText("This is where you would enter the coordinates of your second bench mark.");
            SecondPoint();
            page = 11;
            break;
        case 11:
            setInfoText("Congratulations these are the coordinates of our total station");
            show(TSInfoCanvas);
            OnCalcPressed();
            page = 12;
            break;
        case 12:
            OnOkPressed();
            page = 13;
            break;
        case 13:
            // The message from page 12 may still be open, so it is hidden before the canvases
            // switch.
            hide(TSInfoCanvas);
            returnToInformationCanvas();
            break;
        default: break;
    }
}

void ResectionTS::TSInfoCLickListner() {
    // The messages come in the order the count expects: the first and the third close the panel
    // as well, so that the learner sights the next point.
    switch (buttonClicks) {
        // If each message is closed before the next appears, counts 0 and 2 meet the sighting
        // messages of pages 6 and 9. The count follows clicks, not pages, so a message added to
        // the F4 steps would shift this pairing.
        case 0:
        case 2:
            hide(TSCanvas);
            hide(TSInfoCanvas);
            setPortrait();
            ++buttonClicks;
            break;
        // Counts 1 and 3 meet the bench mark messages of pages 8 and 11, where the instrument
        // display stays open for the next F4 press.
        case 1:
        case 3:
            hide(TSInfoCanvas);
            ++buttonClicks;
            break;
        // The closing message of page 12; the count rests at 4, so later clicks just hide the
        // panel.
        case 4: hide(TSInfoCanvas); break;
        default: break;
    }
}

void ResectionTS::MyF1clickListner() { engine().log().info("ResectionClicked"); }

// These methods change the display but not `page`. The handlers set the counter themselves right
// after the call, so calling one alone shows a page without advancing the exercise.
void ResectionTS::ChangeToPageTwo() { writePage(pages::kMeasurementPage); }
void ResectionTS::ChangeToPageTwoNext() { writePage(pages::kMeasurementPageTwo); }
void ResectionTS::ChangeToMenu() { writePage(kMenu); }
void ResectionTS::ChangeToResection() { writePage(kResectionMenu); }
void ResectionTS::ResectionFirstPoint() { writePage(kFirstPoint); }
void ResectionTS::ResectionFirstPointMeas() { writePage(kFirstPointMeas); }
void ResectionTS::FirstPoint() { writePage(kFirstPointCoordinates); }
void ResectionTS::ResectionSecondPoint() { writePage(kSecondPoint); }
void ResectionTS::ResectionSecondPointMeas() { writePage(kSecondPointMeas); }
void ResectionTS::SecondPoint() { writePage(kSecondPointCoordinates); }
void ResectionTS::OnCalcPressed() { writePage(kStation); }
void ResectionTS::OnOkPressed() { writePage(kSetAzimuth); }

}  // namespace survexa
