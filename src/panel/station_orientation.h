#pragma once
// Station orientation on the instrument panel: from the start page through the measurement page
// and the coordinate menu to the station coordinates, confirmed with OK.
#include "panel/panel_model.h"

namespace survexa {

class StationOrientationTS : public InstrumentPanelController {
public:
    StationOrientationTS();

    Animator* ImageAnimator = nullptr;  // the selection image stays on its first row here
    ColorBlock FOneBlock, FFourBlock, EnterBlock;

    void OnFonePressed();
    void OnFfourPressed();
    void OnEnterPressed();
    void OnInfoBtnClicked();

    void ChangeToPageTwo();
    void ChangeToPageThree();
    void ChangeToPageFour();
    void ChangeToPageFive();

    std::vector<StepCounter> stepCounters() const override {
        return {{.name = "page", .value = page, .endsAtZero = true}};
    }

protected:
    void onStart() override;
};

}  // namespace survexa
