#pragma once
// Resection on the instrument panel: the instrument menu, the resection menu, two sighted bench
// marks with their coordinates, and the computed station coordinates. Twice the panel closes so
// that the learner sights the next point in the 3D view.
#include "panel/panel_model.h"

namespace survexa {

class ResectionTS : public InstrumentPanelController {
public:
    ResectionTS();

    Animator* ImageAnimator = nullptr;
    ColorBlock FOneBlock, FFourBlock, EnterBlock, FuncBLock, DownBLock;
    std::int32_t downclick = 0;     // Down presses counted for the menu selection, 0 to 2
    std::int32_t buttonClicks = 0;  // presses of the TS info button counted, 0 to 4

    // Page writers.
    void ChangeToPageTwo();
    void ChangeToPageTwoNext();
    void ChangeToMenu();
    void ChangeToResection();
    void ResectionFirstPoint();
    void ResectionFirstPointMeas();
    void FirstPoint();
    void ResectionSecondPoint();
    void ResectionSecondPointMeas();
    void SecondPoint();
    void OnCalcPressed();
    void OnOkPressed();

    // Key handlers, connected when the scene starts (exposed for scripts as well).
    void OnFOneClicked();
    void OnFfourClicked();
    void OnDownClicked();
    void OnEnterClicked();
    void OnFuncClicked();
    void TSInfoCLickListner();

    std::vector<StepCounter> stepCounters() const override {
        return {{"page", page}, {"downclick", downclick}, {"buttonClicks", buttonClicks}};
    }

protected:
    void onStart() override;

private:
    void MyF1clickListner();
};

}  // namespace survexa
