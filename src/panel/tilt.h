#pragma once
// The tilt exercise on the instrument panel: the measurement page and its second soft-key set
// lead to the tilt function, whose display is a picture; the TS info button then opens the
// levelling view, and after levelling hands back to the information canvas.
#include <string>
#include <vector>

#include "panel/panel_model.h"

namespace survexa {

class TiltTS : public InstrumentPanelController {
public:
    TiltTS();

    Object* TiltCanvas = nullptr;         // the levelling view
    Object* DisplayPanelImage = nullptr;  // the display picture, over the cells
    Animator* ImageAnimator = nullptr;    // not used by this exercise
    ColorBlock FOneBlock, FTwoBlock, EnterBlock, FuncBLock, DownBLock;
    // The levelling view's hints, bubble and telescope.
    Object* leftRightBottom = nullptr;
    Object* leftRightTop = nullptr;
    Object* bubble = nullptr;
    Object* telescope = nullptr;
    // Display pictures: 0 is the tilt function, 1 the levelled instrument.
    std::vector<std::string> ImageArray;
    std::int32_t buttonClicks = 0;

    void OnFOneClicked();
    void OnFuncClicked();
    void OnFTwoClicked();
    void TSInfoCLickListner();

    void ChangeToPageTwo();
    void ChangeToPageTwoNext();
    void ChangeToPageThree();

    // The levelling routine, which also hides the second hint after the first turn and shows the
    // TS info panel with its praise once the instrument is levelled.
    Routine TargetSighting();

    // The page goes from 3 back to 2 by design, so it is no step counter.
    std::vector<StepCounter> stepCounters() const override { return {{"buttonClicks", buttonClicks}}; }

protected:
    void onStart() override;

private:
    void showDisplayPicture(size_t index);
};

}  // namespace survexa
