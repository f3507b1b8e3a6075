#include "navigation/onboarding_script.h"

#include "platform/engine.h"

namespace survexa {

OnBoardingScript::OnBoardingScript() {
    expose({
        SURVEXA_CALLABLE(OnBoardingScript, onBoardingButtonClick),
        SURVEXA_CALLABLE(OnBoardingScript, closeOnboardingLayout),
        SURVEXA_CALLABLE(OnBoardingScript, dismissOnboarding),
    });
}

void OnBoardingScript::onStart() {
    Preferences& prefs = engine().preferences();
    if (prefs.getInt("FIRSTTIMEOPENING", 1) == 0 && prefs.getInt("SECONDTIMEOPENING", 1) == 0 && InfoImage &&
        ImageArray.size() > 1)
        InfoImage->picture = ImageArray[1];
}

void OnBoardingScript::onBoardingButtonClick() {
    if (OnboardingPanel) OnboardingPanel->setActive(false);
    if (BPanel) BPanel->setActive(true);
    if (AL) AL->setActive(true);
    if (backPanel) backPanel->setBool("trigon", true);
    if (AutoLevel) AutoLevel->setBool("alstart", true);
}

void OnBoardingScript::closeOnboardingLayout() {
    if (OnboardingPanel) OnboardingPanel->setActive(false);
}

void OnBoardingScript::dismissOnboarding() {
    closeOnboardingLayout();
    // On the first opening the panels are already shown and their entrances have played; on a
    // returning visit they were hidden at scene start and come in now.
    bool hidden = (BPanel && !BPanel->activeSelf()) || (AL && !AL->activeSelf());
    if (hidden) onBoardingButtonClick();
}

}  // namespace survexa
