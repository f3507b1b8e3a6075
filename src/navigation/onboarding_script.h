#pragma once
// The onboarding panel of the main menu: its button brings the menu panels back with their
// entrance animations.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace survexa {

class OnBoardingScript : public Behaviour {
public:
    OnBoardingScript();

    Animator* backPanel = nullptr;
    Animator* AutoLevel = nullptr;
    Object* BPanel = nullptr;
    Object* AL = nullptr;
    std::vector<std::string> ImageArray;  // onboarding pictures; index 1 is used
    Image* InfoImage = nullptr;
    Object* OnboardingPanel = nullptr;

    void onBoardingButtonClick();
    void closeOnboardingLayout();

protected:
    void onStart() override;
};

}  // namespace survexa
