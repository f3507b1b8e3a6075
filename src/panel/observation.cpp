/*
 * Steps a learner through one observation by checking `page` in each key handler: F1 takes 1 to 2,
 * F4 takes 2 to 3, Down moves the cue on to Enter, and Enter starts a timed routine. The click
 * sounds before the check, so a key pressed out of turn is heard but changes nothing else. Closing
 * the info panel ends the exercise.
 */
#include "panel/observation.h"

#include "platform/engine.h"

namespace survexa {

namespace {

// The empty rows are written like the others, which wipes the "EDM" that the coordinate menu left
// in row 4.
const DisplayPage kMeasuring{
    {{
        {"Coord", "", "", ""},
        {"Coord PC", "-30", "", ""},
        {"ppm", "0", "", ""},
        {"Rapid s", "", "", ""},
        {},
        {},
    }},
    {"STOP", "", "", ""},
};

const DisplayPage kObservationResult{
    {{
        {},
        {"N", "240", "", ""},
        {"E", "340", "", ""},
        {"Z", "305", "", ""},
        {"ZA", "89 42 50", "", ""},
        {"HAR", "180 31 50", "", ""},
    }},
    {"OBS", "", "HT", "REC"},
};

}  // namespace

ObservationTS::ObservationTS() {
    expose({
        SURVEXA_CALLABLE(ObservationTS, OnFOneClicked),
        SURVEXA_CALLABLE(ObservationTS, OnFfourClicked),
        SURVEXA_CALLABLE(ObservationTS, OnDownClicked),
        SURVEXA_CALLABLE(ObservationTS, OnEnterClicked),
        SURVEXA_CALLABLE(ObservationTS, TSInfoCLickListner),
        SURVEXA_CALLABLE(ObservationTS, ChangeToPageTwo),
        SURVEXA_CALLABLE(ObservationTS, ChangeToPageThree),
        SURVEXA_CALLABLE(ObservationTS, OneSecondObservation),
        SURVEXA_CALLABLE(ObservationTS, ObservationScreen),
        SURVEXA_CALLABLE(ObservationTS, MyF1clickListner),
        SURVEXA_CALLABLE(ObservationTS, ChangeSelection),
        SURVEXA_CALLABLE(ObservationTS, ObservationRoutine),
    });
}

void ObservationTS::onStart() {
    connect(FOne, &ObservationTS::OnFOneClicked);
    connect(FFour, &ObservationTS::OnFfourClicked);
    connect(Enter, &ObservationTS::OnEnterClicked);
    connect(Bottom, &ObservationTS::OnDownClicked);
    connect(TSInfoBtn, &ObservationTS::TSInfoCLickListner);
    openStartPage({{Bottom, &DownBLock}, {FOne, &FOneBlock}, {FFour, &FFourBlock}, {Enter, &EnterBlock}}, FOneBlock,
                  "These are the coordinates of the target point. Press OK to Go Back");
}

void ObservationTS::OnFOneClicked() {
    playSound();
    if (page != 1) return;
    // Also sets `page` to 2, the value F4 waits for.
    leaveStartPage(FOneBlock, FFour, FFourBlock);
}

void ObservationTS::OnFfourClicked() {
    playSound();
    if (page != 2) return;
    clearCue(FFour, FFourBlock);
    cue(Bottom, DownBLock);
    show(SelectionImage);
    ChangeToPageThree();
    page = 3;
}

void ObservationTS::OnDownClicked() {
    playSound();
    if (page != 3) return;
    clearCue(Bottom, DownBLock);
    // The page stays 3, the value that Enter checks as well.
    fire(SelectionAnimator, "ChangeSelection2");
    cue(Enter, EnterBlock);
}

void ObservationTS::OnEnterClicked() {
    playSound();
    if (page != 3) return;
    hide(SelectionImage);
    // NOTE: every press starts its own run; two presses within a second each write the result
    // page one second after their own press.
    startRoutine(ObservationRoutine(), "ObservationRoutine");
}

Routine ObservationTS::ObservationRoutine() {
    OneSecondObservation();
    // Hands control back to the engine for a second; without this wait the result would replace
    // the measuring page at once.
    co_await waitSeconds(1.0);
    ObservationScreen();
    show(TSInfoCanvas);
}

void ObservationTS::TSInfoCLickListner() {
    returnToInformationCanvas();
    // Zero is the end value that stepCounters announces with endsAtZero. The key handlers test for
    // 1, 2 or 3, so from here they just click.
    page = 0;
    hide(TSInfoCanvas);
}

void ObservationTS::ChangeToPageTwo() { writePage(pages::kMeasurementPage); }
void ObservationTS::ChangeToPageThree() { writePage(pages::kCoordinateMenuPage); }
void ObservationTS::OneSecondObservation() { writePage(kMeasuring); }
void ObservationTS::ObservationScreen() { writePage(kObservationResult); }

void ObservationTS::MyF1clickListner() { engine().log().info("ObservationClicked"); }
void ObservationTS::ChangeSelection() {}

}  // namespace survexa
