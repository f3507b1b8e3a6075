#pragma once
// The practical scene's guide, one class in three files:
//   button_clicks.cpp              scene start (the text holders, the main button's handler, the
//                                  telescope view behind); the walkthrough of the information
//                                  canvas: its pages, the closing step, skip and back
//   button_clicks_main_button.cpp  one step machine per exercise: 3D steps, sights, the panel
//   button_clicks_sighting.cpp     the timed routine that leads through focus, crosshair and the
//                                  two motion screws, and its skip
#include <array>
#include <string>
#include <vector>

#include "navigation/exercises.h"
#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {

class ButtonClicksTS : public Behaviour {
public:
    ButtonClicksTS();

    std::vector<std::string> ImageArray;  // introduction pictures; 0 to 5 and 7 to 9 are shown
    Image* InfoImage = nullptr;
    Text* HeadingTxtImage = nullptr;
    Text* BodyOneTxtImage = nullptr;
    Object* InfoStart = nullptr;
    Object* InfoEnd = nullptr;
    Object* SkipSightinfBtn = nullptr;
    Text* MainBtnText = nullptr;
    Object* TSCanvas = nullptr;
    Object* InfoCanvas = nullptr;
    Object* Canvas = nullptr;
    Object* TSstaff = nullptr;
    Object* BlurCube = nullptr;
    survexa::Material* Material = nullptr;  // the crosshair's material
    survexa::Material* GlowMaterial = nullptr;
    survexa::Material* MainBlackMaterial = nullptr;
    Object* PitchScrew = nullptr;
    Object* FocusScrew = nullptr;
    Object* VerticalTS = nullptr;
    Object* HorizontalTS = nullptr;
    Object* LeftRight = nullptr;
    Object* TopDown = nullptr;
    survexa::Button* MainBtn = nullptr;
    Object* MainBtnObject = nullptr;
    Text* InfoBtnTxt = nullptr;
    Text* HeadingTxt = nullptr;
    Text* BodyTxtOne = nullptr;
    Text* BodyTxtTwo = nullptr;
    Camera* ViewPortCamera = nullptr;
    Animator* Staff = nullptr;
    Animator* TotalStation = nullptr;
    Animator* CameraAnimator = nullptr;

    // Public handlers (also exposed by name for the scene and for scripts).
    void InfoButton();
    void SkipButton();
    void backButtonClicked();
    void ButtonClickOnStaOri();
    void ButtonClickOnOBS();
    void ButtonClickOnResec();
    void ButtonClickOnSettOut();
    void ButtonClickOnTilt();
    void changeOrientation();
    void SkipTargetSighting();

    Routine TargetSighting();

    // Read-only views of the step counters and of the target sighting started last.
    int infoStep() const { return click; }
    int mainStep() const { return buttonClick; }
    RoutineHandle sighting() const { return coroutine; }

    // One step of a main-button sequence (public for the sequence tables).
    struct MainStep;

protected:
    void onStart() override;

private:
    // The walkthrough of one exercise (button_clicks.cpp).
    struct Walkthrough;
    static const std::array<Walkthrough, kExerciseCount>& walkthroughs();
    // The main button's handler of each exercise (button_clicks_main_button.cpp).
    struct MainButtonHandler {
        Exercise exercise;
        void (ButtonClicksTS::*handler)();
    };
    static const std::array<MainButtonHandler, kExerciseCount>& mainButtonHandlers();

    void closingStep(const std::string& one, const std::string& two);
    void runMainSequence(const std::vector<MainStep>& steps, bool repeatLast);
    void openPanel();
    void takeSight();
    static void giveMaterial(Object* screw, survexa::Material* material);
    static void show(Object* object, bool shown);
    static void setText(Text* text, const std::string& value);

    std::string StaOriTOne, StaOriTTwo, OBSTOne, OBSTTwo, ResecTOne, ResecTTwo, SOTOne, SOTTwo, SOThree, SOFour;
    std::string StaOriTOneF, StaOriTTwoF, OBSTOneF, OBSTTwoF, ResecTOneF, ResecTTwoF, SOTOneF, SOTTwoF;
    std::string TiltOne, TiltTwo, TiltThree, TiltFour, TiltOneF, TiltTwoF;

    RoutineHandle coroutine;
    int click = 0;
    int buttonClick = 0;
};

}  // namespace survexa
