/*
 * Walks the learner through setting out a point as a chain of page numbers: a key moves on only
 * when page holds the value its handler expects. The accepted order is F1, FUNC, FUNC, F4, Enter,
 * F2, F4, F2, F1, F1, which takes page from 1 to 11. A typical step passes the colour cue to the
 * next key, writes a fixed display page and then sets the new page number. The TS info button runs
 * beside this on its own counter, buttonClicks, which has to keep pace with the four places where
 * the handlers open the info panel.
 */
#include "panel/setting_out.h"

namespace survexa {

namespace {

// F4 on page 4 opens setting out, so S-O has to stay the fourth soft-key label. An empty row keeps
// the rows below it in their places.
const DisplayPage kMeasurementPageThree{
    {{
        {"Meas", "", "PC", "-30"},
        {"", "", "ppm", "0"},
        {},
        {"S", "", "", ""},
        {"ZA", "80 30 15", "", ""},
        {"HAR", "120 10 00", "", "P3"},
    }},
    {"MLM", "OFFSET", "REC", "S-O"},
};

const DisplayPage kSettingOutMenu{
    {{
        {"S-O", "", "", ""},
        {},
        {"Stn. Orientation", "", "", ""},
        {"S-O", "", "", ""},
        {"Observation", "", "", ""},
        {},
    }},
    {"", "", "", ""},
};

const DisplayPage kSettingOutMain{
    {{
        {"S-O H", "", "", ""},
        {},
        {"Hdist", "", "", ""},
        {"H ang", "", "", ""},
        {},
        {},
    }},
    {"READ", "S-O H", "EDIT", "OK"},
};

const DisplayPage kSettingOutCoordinates{
    {{
        {"S-O Coord", "", "", ""},
        {"Np", "234.980", "", ""},
        {"Ep", "224.546", "", ""},
        {"Zp", "54.000", "", ""},
        {"Tgt H", "", "", ""},
        {},
    }},
    {"READ", "S-O C", "EDIT", "OK"},
};

// Reached with F4 (OK) from the coordinates page and left with F2 (S-O C). The differences are
// fixed texts, so editing the coordinates above does not change them.
const DisplayPage kSettingOutDifferences{
    {{
        {"S-O C", "", "", ""},
        {"E", "-87.00", "", ""},
        {"N", "0", "", ""},
        {"Z", "-0.9", "", ""},
        {"ZA", "120 09 76", "", ""},
        {"HAR", "0 00 00", "", ""},
    }},
    {"OBS", "S-O C", "BACK", "REC"},
};

// The angle-and-distance page: the distance still to go stands beside the heading, with its sign.
constexpr DisplayPage angleAndDistance(std::string_view distance, std::string_view angle) {
    // Both arguments are views; the callers pass string literals, which outlive the pages built
    // from them.
    return {{{
                {"S-O H", distance, "", ""},
                {"dHA", angle, "", ""},
                {"H", "10m", "", ""},
                {"ZA", "123 33 33", "", ""},
                {"HAR", "0 00 00", "", ""},
                {},
            }},
            {"OBS", "S-O H", "EDIT", "REC"}};
}

// The three sightings belong together: 23.45m to go away with the direction 45 degrees off, then
// 3.45m too far with the direction right, then zero. The info texts in OnFTwoClicked and
// OnFOneClicked repeat these figures by hand, so change them together.
const DisplayPage kFirstDistance = angleAndDistance("-23.45m", "45 00 00");
const DisplayPage kSecondDistance = angleAndDistance("+3.45m", "00 00 00");
const DisplayPage kOnThePoint = angleAndDistance("0m", "00 00 00");

}  // namespace

SettingOutTS::SettingOutTS() {
    expose({
        SURVEXA_CALLABLE(SettingOutTS, ChangeToPageTwo),
        SURVEXA_CALLABLE(SettingOutTS, ChangeToPageTwoNext),
        SURVEXA_CALLABLE(SettingOutTS, ChangeToPageTwoLast),
        SURVEXA_CALLABLE(SettingOutTS, SOMenu),
        SURVEXA_CALLABLE(SettingOutTS, SOMain),
        SURVEXA_CALLABLE(SettingOutTS, SOCoord),
        SURVEXA_CALLABLE(SettingOutTS, SOCoordOkPressed),
        SURVEXA_CALLABLE(SettingOutTS, SOH),
        SURVEXA_CALLABLE(SettingOutTS, SOH2),
        SURVEXA_CALLABLE(SettingOutTS, SOH3),
        SURVEXA_CALLABLE(SettingOutTS, OnFOneClicked),
        SURVEXA_CALLABLE(SettingOutTS, OnFTwoClicked),
        SURVEXA_CALLABLE(SettingOutTS, OnFfourClicked),
        SURVEXA_CALLABLE(SettingOutTS, OnDownClicked),
        SURVEXA_CALLABLE(SettingOutTS, OnEnterClicked),
        SURVEXA_CALLABLE(SettingOutTS, OnFuncClicked),
        SURVEXA_CALLABLE(SettingOutTS, TSInfoCLickListner),
    });
}

void SettingOutTS::onStart() {
    connect(FOne, &SettingOutTS::OnFOneClicked);
    connect(FFour, &SettingOutTS::OnFfourClicked);
    connect(Bottom, &SettingOutTS::OnDownClicked);
    connect(Enter, &SettingOutTS::OnEnterClicked);
    connect(Function, &SettingOutTS::OnFuncClicked);
    connect(FTwo, &SettingOutTS::OnFTwoClicked);
    connect(TSInfoBtn, &SettingOutTS::TSInfoCLickListner);
    // Each pair ties a key to the block that the handlers later pass along with it to cue and
    // clearCue, so a key that is to be cued needs its pair here.
    openStartPage({{FTwo, &FTwoBlock},
                   {FOne, &FOneBlock},
                   {FFour, &FFourBlock},
                   {Enter, &EnterBlock},
                   {Function, &FuncBLock},
                   {Bottom, &DownBLock}},
                  FOneBlock, "This is where you would enter coordinates of the point you want to find out");
}

// F1 starts the exercise on page 1 and takes the second and third observations on pages 9 and 10.
// On page 11, as on the pages not listed, a press only makes the click.
void SettingOutTS::OnFOneClicked() {
    playSound();
    // From page 9 on F1 stays cued; the observations change no colour.
    switch (page) {
        // No page is assigned here, yet FUNC waits for page 2, so the step relies on
        // leaveStartPage to set it.
        case 1: leaveStartPage(FOneBlock, Function, FuncBLock); break;
        case 9:
            setInfoText("Move the prism 3.45m towards you(- means away + means towards you)");
            show(TSInfoCanvas);
            SOH2();
            page = 10;
            break;
        case 10:
            setInfoText("Congratulations you are right on the point");
            show(TSInfoCanvas);
            SOH3();
            page = 11;
            break;
        default: break;
    }
}

// Pages through the soft-key sets: the press on page 2 brings the second set, the press on page 3
// the third. Only the third offers S-O, so the cue passes to F4 no earlier than that.
void SettingOutTS::OnFuncClicked() {
    playSound();
    switch (page) {
        case 2:
            // Its normal colour still holds the cue from page 1, so the key stays cued.
            cueHighlighted(Function, FuncBLock);
            ChangeToPageTwoNext();
            page = 3;
            break;
        case 3:
            clearCue(Function, FuncBLock);
            cue(FFour, FFourBlock);
            ChangeToPageTwoLast();
            page = 4;
            break;
        default: break;
    }
}

void SettingOutTS::OnFfourClicked() {
    playSound();
    switch (page) {
        case 4:
            cueBoth(Bottom, DownBLock);
            clearCue(FFour, FFourBlock);
            show(SelectionImage);
            SOMenu();
            page = 5;
            break;
        case 7:
            cue(FTwo, FTwoBlock);
            clearCue(FFour, FFourBlock);
            SOCoordOkPressed();
            page = 8;
            break;
        default: break;
    }
}

void SettingOutTS::OnDownClicked() {
    playSound();
    // NOTE: Down does not look at the page and keeps no count: every press is the same step.
    cue(Enter, EnterBlock);
    // The page is left as it is, so after a press on page 5 Enter still finds the value it waits
    // for.
    fire(ImageAnimator, "ChangeSelection2");
    clearCue(Bottom, DownBLock);
}

void SettingOutTS::OnEnterClicked() {
    playSound();
    // The page alone decides; whether Down was pressed before is not checked.
    if (page != 5) return;
    cue(FTwo, FTwoBlock);
    clearCue(Enter, EnterBlock);
    // The image marks a row of the menu and would otherwise stay over the main page.
    hide(SelectionImage);
    SOMain();
    page = 6;
}

void SettingOutTS::OnFTwoClicked() {
    playSound();
    switch (page) {
        case 6:
            clearCue(FTwo, FTwoBlock);
            cue(FFour, FFourBlock);
            // The panel opens for the first time with the text given in onStart; the later
            // openings set their own text first.
            show(TSInfoCanvas);
            SOCoord();
            page = 7;
            break;
        case 8:
            clearCue(FTwo, FTwoBlock);
            cueBoth(FOne, FOneBlock);
            setInfoText("Your point is 45 degrees and 23.45m away from you, lets take an observation");
            show(TSInfoCanvas);
            SOH();
            page = 9;
            break;
        default: break;
    }
}

// Counts on one press for each opening of the panel: coordinates at 0, first distance at 1, second
// distance at 2, arrival at 3. One press too many would shift the pairing, so that closing the
// arrival message, for example, no longer met case 3 at the right time.
void SettingOutTS::TSInfoCLickListner() {
    // The second and third messages send the learner to the 3D view; the fourth ends the exercise.
    switch (buttonClicks) {
        case 0:
            hide(TSInfoCanvas);
            buttonClicks = 1;
            break;
        case 1:
        case 2:
            hide(TSCanvas);
            hide(TSInfoCanvas);
            setPortrait();
            ++buttonClicks;
            break;
        case 3:
            // The counter stays at 3, so another press would hand back to the information canvas
            // again.
            hide(TSInfoCanvas);
            returnToInformationCanvas();
            break;
        default: break;
    }
}

// The writers change the display only; cues, panels and page are left to the handlers.
// kMeasurementPage is also used by StationOrientationTS and TiltTS, and kMeasurementPageTwo by
// TiltTS, so a change to either shows there too.
void SettingOutTS::ChangeToPageTwo() { writePage(pages::kMeasurementPage); }
void SettingOutTS::ChangeToPageTwoNext() { writePage(pages::kMeasurementPageTwo); }
void SettingOutTS::ChangeToPageTwoLast() { writePage(kMeasurementPageThree); }
void SettingOutTS::SOMenu() { writePage(kSettingOutMenu); }
void SettingOutTS::SOMain() { writePage(kSettingOutMain); }
void SettingOutTS::SOCoord() { writePage(kSettingOutCoordinates); }
void SettingOutTS::SOCoordOkPressed() { writePage(kSettingOutDifferences); }
void SettingOutTS::SOH() { writePage(kFirstDistance); }
void SettingOutTS::SOH2() { writePage(kSecondDistance); }
void SettingOutTS::SOH3() { writePage(kOnThePoint); }

}  // namespace survexa
