#pragma once
// Setting out on the instrument panel: the point's coordinates are entered, the instrument gives
// the angle and the distance to it, and two further sightings bring the distance to zero.
#include "panel/panel_model.h"

namespace survexa {

class SettingOutTS : public InstrumentPanelController {
public:
    SettingOutTS();

    Animator* ImageAnimator = nullptr;
    ColorBlock FOneBlock, FTwoBlock, FFourBlock, EnterBlock, FuncBLock, DownBLock;
    std::int32_t buttonClicks = 0;  // presses of the TS info button counted, 0 to 3

    // Page writers.
    void ChangeToPageTwo();
    void ChangeToPageTwoNext();
    void ChangeToPageTwoLast();
    void SOMenu();
    void SOMain();
    void SOCoord();
    void SOCoordOkPressed();
    void SOH();
    void SOH2();
    void SOH3();

    // Key handlers, connected when the scene starts (exposed for scripts as well).
    void OnFOneClicked();
    void OnFTwoClicked();
    void OnFfourClicked();
    void OnDownClicked();
    void OnEnterClicked();
    void OnFuncClicked();
    void TSInfoCLickListner();

    std::vector<StepCounter> stepCounters() const override { return {{"page", page}, {"buttonClicks", buttonClicks}}; }

protected:
    void onStart() override;
};

}  // namespace survexa
