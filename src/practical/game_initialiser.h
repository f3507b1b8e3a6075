#pragma once
// Dresses the practical scene for the selected exercise when the scene starts: the chosen
// finish on the instrument, the exercise's introduction on the information canvas, the main
// button's label, and exactly one exercise controller object shown.
#include <array>
#include <string>
#include <vector>

#include "navigation/exercises.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {

class GameInitialiserTS : public Behaviour {
public:
    std::vector<std::string> ImageArray;  // introduction pictures; indices 0 to 4 are used
    Object* todBody = nullptr;
    Object* telescope = nullptr;
    Image* InfoImage = nullptr;
    Material* Gold = nullptr;
    Material* Silver = nullptr;
    Material* Platinum = nullptr;
    Text* MainBtnText = nullptr;
    Text* HeadingTxt = nullptr;
    Text* BodyOneTxt = nullptr;
    Text* BodyTwoTxt = nullptr;
    Object* InfoCanvas = nullptr;
    Object* Canvas = nullptr;
    Object* TSCanvas = nullptr;
    Object* ObservationController = nullptr;
    Object* ResectionController = nullptr;
    Object* SettingOutController = nullptr;
    Object* StationOrientationController = nullptr;
    Object* TiltController = nullptr;
    Text* HeadingTxtImage = nullptr;
    Text* BodyOneTxtImage = nullptr;

    // The controller field of an exercise.
    Object*& controller(Exercise exercise);

protected:
    void onStart() override;

private:
    // An exercise's introduction: the picture, the two paragraphs and the holders they are
    // kept in.
    struct Introduction {
        Exercise exercise;
        int picture;
        const char* paragraphOne;
        const char* paragraphTwo;
        std::string GameInitialiserTS::*holderOne;
        std::string GameInitialiserTS::*holderTwo;
    };
    static const std::array<Introduction, kExerciseCount>& introductions();
    struct ControllerField {
        Exercise exercise;
        Object* GameInitialiserTS::*field;
    };
    static const std::array<ControllerField, kExerciseCount>& controllerFields();
    void applyFinish();
    void introduce(Exercise exercise);

    std::string StaOriMOne, StaOriMTwo;
    std::string OBSMOne, OBSMTwo;
    std::string ResecMOne, ResecMTwo;
    std::string SOMOne, SOMTwo;
};

}  // namespace survexa
