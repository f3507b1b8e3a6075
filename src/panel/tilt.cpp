/*
 * Runs the tilt exercise in two parts with separate state. First the keys F1, FUNC and F2 lead
 * through the display pages, guarded by page, until the tilt picture appears and the info panel
 * opens. Then the info button takes over with buttonClicks: its first press starts the levelling
 * routine, the second closes the levelling view and changes the picture, and the third returns to
 * the information canvas. The levelling routine reports back through callbacks that open the info
 * panel again.
 */
#include "panel/tilt.h"

#include "handling/levelling.h"
#include "platform/engine.h"

namespace survexa {

namespace {
// The tilt function shows its picture instead of texts.
const DisplayPage kTiltPage{};
}  // namespace

TiltTS::TiltTS() {
    expose({
        SURVEXA_CALLABLE(TiltTS, OnFOneClicked),
        SURVEXA_CALLABLE(TiltTS, OnFuncClicked),
        SURVEXA_CALLABLE(TiltTS, OnFTwoClicked),
        SURVEXA_CALLABLE(TiltTS, TSInfoCLickListner),
        SURVEXA_CALLABLE(TiltTS, ChangeToPageTwo),
        SURVEXA_CALLABLE(TiltTS, ChangeToPageTwoNext),
        SURVEXA_CALLABLE(TiltTS, ChangeToPageThree),
        SURVEXA_CALLABLE(TiltTS, TargetSighting),
    });
}

void TiltTS::onStart() {
    connect(FOne, &TiltTS::OnFOneClicked);
    connect(Function, &TiltTS::OnFuncClicked);
    connect(FTwo, &TiltTS::OnFTwoClicked);
    connect(TSInfoBtn, &TiltTS::TSInfoCLickListner);
    openStartPage(
        {{FOne, &FOneBlock}, {FTwo, &FTwoBlock}, {Enter, &EnterBlock}, {Function, &FuncBLock}, {Bottom, &DownBLock}},
        FOneBlock, "Lets sight the first point");
}

void TiltTS::OnFOneClicked() {
    playSound();
    if (page != 1) return;
    leaveStartPage(FOneBlock, Function, FuncBLock);
}

// Page 2 is met after F1 and again after F2; both times a press brings the second soft-key set and
// cues F2.
void TiltTS::OnFuncClicked() {
    playSound();
    if (page != 2) return;
    clearCue(Function, FuncBLock);
    cue(FTwo, FTwoBlock);
    ChangeToPageTwoNext();
    page = 3;
}

void TiltTS::OnFTwoClicked() {
    playSound();
    if (page != 3) return;
    clearCue(FTwo, FTwoBlock);
    ChangeToPageThree();
    show(TSInfoCanvas);
    setInfoText("Now you will use the levelling screw to get the bubble in the middle.");
    // NOTE: back to page 2 with no key cued: FUNC is accepted once more.
    page = 2;
}

void TiltTS::TSInfoCLickListner() {
    // Counted on its own; the page plays no part.
    switch (buttonClicks) {
        case 0:
            show(TiltCanvas);
            hide(TSInfoCanvas);
            // Moving the count on right after the start keeps a second press from starting another
            // levelling routine.
            startRoutine(TargetSighting(), "TargetSighting");
            buttonClicks = 1;
            break;
        case 1:
            hide(TSInfoCanvas);
            hide(TiltCanvas);
            // The panel ends up open, with its text unchanged, ready for the press that ends the
            // exercise.
            show(TSInfoCanvas);
            showDisplayPicture(1);
            buttonClicks = 2;
            break;
        case 2:
            hide(TSInfoCanvas);
            returnToInformationCanvas();
            buttonClicks = 3;
            break;
        default: break;
    }
}

// Not a coroutine itself: the callbacks are set up at the call, and the routine is handed to the
// caller to start. The callbacks hold this, so the object has to outlive the routine.
Routine TiltTS::TargetSighting() {
    LevellingAdditions additions;
    additions.afterFirstTurn = [this] { hide(leftRightTop); };
    additions.levelled = [this] {
        show(TSInfoCanvas);
        setInfoText("Good Job now our total station is perfectly levelled.");
    };
    return levellingRoutine(engine(), {leftRightBottom, leftRightTop, bubble, telescope}, std::move(additions));
}

void TiltTS::ChangeToPageTwo() { writePage(pages::kMeasurementPage); }
void TiltTS::ChangeToPageTwoNext() { writePage(pages::kMeasurementPageTwo); }

// Writing the empty page clears the cells, so no measurement text is left around the picture.
void TiltTS::ChangeToPageThree() {
    writePage(kTiltPage);
    showDisplayPicture(0);
}

void TiltTS::showDisplayPicture(size_t index) {
    // An index without a picture leaves the display as it is: with one entry in ImageArray, index
    // 1 changes nothing.
    if (!DisplayPanelImage || index >= ImageArray.size()) return;
    if (auto* image = DisplayPanelImage->get<Image>()) {
        image->picture = ImageArray[index];
        // The picture image is clear until it shows a picture.
        image->color = kWhite;
    }
}

}  // namespace survexa
