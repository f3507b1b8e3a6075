#pragma once
// The onboarding panel of the main menu: its button brings the menu panels back with their
// entrance animations; its close control closes it and, where the panels are hidden (a returning
// visit), brings them back too, so that closing the welcome never leaves an empty menu.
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
    // The close control: closeOnboardingLayout, then, if BPanel or AL is hidden,
    // onBoardingButtonClick (panels shown, both entrance bools set).
    void dismissOnboarding();

protected:
    void onStart() override;
};

}  // namespace survexa
