#pragma once
// Observation on the instrument panel: the measurement page, the coordinate menu with the
// selection moved down to "Observation", then the measuring page and, one second later, the
// coordinates of the target point.
#include "panel/panel_model.h"

namespace survexa {

class ObservationTS : public InstrumentPanelController {
public:
    ObservationTS();

    Animator* SelectionAnimator = nullptr;
    ColorBlock FOneBlock, FFourBlock, EnterBlock, DownBLock;

    void OnFOneClicked();
    void OnFfourClicked();
    void OnDownClicked();
    void OnEnterClicked();
    void TSInfoCLickListner();

    // The measuring page, one second, the result page with the TS info panel.
    Routine ObservationRoutine();

    void ChangeToPageTwo();
    void ChangeToPageThree();
    void OneSecondObservation();
    void ObservationScreen();

    // Kept for the scene's use; no key calls them.
    void MyF1clickListner();
    void ChangeSelection();

    std::vector<StepCounter> stepCounters() const override {
        return {{.name = "page", .value = page, .endsAtZero = true}};
    }

protected:
    void onStart() override;
};

}  // namespace survexa
