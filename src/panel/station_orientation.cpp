/*
 * Leads the learner to the station coordinates with five accepted presses: F1, F4, Enter, Enter,
 * F4. The page number decides which key counts, running from 1 to 5 and ending at 0, while a press
 * out of turn only makes the click. The handlers move the colour cue, write the next display page
 * and set the number. The info button stands outside this chain and just closes its panel.
 */
#include "panel/station_orientation.h"

namespace survexa {

namespace {

// Enter on this menu leads to the station coordinates, so Stn.Coordinate has to stay the entry
// under the selection image.
const DisplayPage kStationOrientationMenu{
    {{
        {"Coord", "", "", ""},
        {},
        {"Stn.Coordinate", "", "", ""},
        {"Set H angle", "", "", ""},
        {},
        {},
    }},
    {"", "", "", ""},
};

// The labels carry two blanks before their colons.
const DisplayPage kStationCoordinates{
    {{
        {"Coord/Stn", "", "", ""},
        {"N0  :", "0.000", "", ""},
        {"E0  :", "0.000", "", ""},
        {"Z0  :", "0.000", "", ""},
        {"Inst.h.  :", "1.3m", "", ""},
        {"Tgt.h.  :", "1.2m", "", ""},
    }},
    {"READ", "REC", "EDIT", "OK"},
};

}  // namespace

StationOrientationTS::StationOrientationTS() {
    expose({
        SURVEXA_CALLABLE(StationOrientationTS, OnFonePressed),
        SURVEXA_CALLABLE(StationOrientationTS, OnFfourPressed),
        SURVEXA_CALLABLE(StationOrientationTS, OnEnterPressed),
        SURVEXA_CALLABLE(StationOrientationTS, OnInfoBtnClicked),
        SURVEXA_CALLABLE(StationOrientationTS, ChangeToPageTwo),
        SURVEXA_CALLABLE(StationOrientationTS, ChangeToPageThree),
        SURVEXA_CALLABLE(StationOrientationTS, ChangeToPageFour),
        SURVEXA_CALLABLE(StationOrientationTS, ChangeToPageFive),
    });
}

void StationOrientationTS::onStart() {
    // The info button is connected but has no colour block below, so it takes no part in the cues.
    connect(TSInfoBtn, &StationOrientationTS::OnInfoBtnClicked);
    connect(FOne, &StationOrientationTS::OnFonePressed);
    connect(FFour, &StationOrientationTS::OnFfourPressed);
    connect(Enter, &StationOrientationTS::OnEnterPressed);
    openStartPage({{FOne, &FOneBlock}, {FFour, &FFourBlock}, {Enter, &EnterBlock}}, FOneBlock,
                  "This is where you enter your staion coordinates(0,0,0) just press ok and youre done.");
}

void StationOrientationTS::OnFonePressed() {
    playSound();
    if (page != 1) return;
    leaveStartPage(FOneBlock, FFour, FFourBlock);
}

void StationOrientationTS::OnFfourPressed() {
    playSound();
    switch (page) {
        case 2:
            clearCue(FFour, FFourBlock);
            cueBoth(Enter, EnterBlock);
            show(SelectionImage);
            ChangeToPageThree();
            page = 3;
            break;
        case 5:
            // NOTE: no colour step and the TS info panel keeps its state: F4 stays cued after the end.
            returnToInformationCanvas();
            // No handler accepts page 0, so F1, F4 and Enter do nothing but click from here on.
            // stepCounters announces this drop with endsAtZero.
            page = 0;
            break;
        default: break;
    }
}

// Two menus follow each other, so the same key is needed twice. The selection image shown by F4
// stays for both and is hidden only when page 4 is left for the coordinates.
void StationOrientationTS::OnEnterPressed() {
    playSound();
    switch (page) {
        case 3:
            // Enter stays cued: its saved block is assigned again as it is.
            assign(Enter, EnterBlock);
            ChangeToPageFour();
            page = 4;
            break;
        case 4:
            clearCue(Enter, EnterBlock);
            hide(SelectionImage);
            cue(FFour, FFourBlock);
            show(TSInfoCanvas);
            ChangeToPageFive();
            page = 5;
            break;
        default: break;
    }
}

// The page is not touched, so F4 can finish the exercise on page 5 whether or not the panel has
// been closed.
void StationOrientationTS::OnInfoBtnClicked() {
    playSound();
    hide(TSInfoCanvas);
}

// The number in a writer's name is the page that its step leads to: ChangeToPageFour runs while
// page is 3, and page then becomes 4.
void StationOrientationTS::ChangeToPageTwo() { writePage(pages::kMeasurementPage); }
void StationOrientationTS::ChangeToPageThree() { writePage(pages::kCoordinateMenuPage); }
void StationOrientationTS::ChangeToPageFour() { writePage(kStationOrientationMenu); }
void StationOrientationTS::ChangeToPageFive() { writePage(kStationCoordinates); }

}  // namespace survexa
