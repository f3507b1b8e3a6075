#include "navigation/onboarding_script.h"

#include "platform/engine.h"

namespace survexa {

OnBoardingScript::OnBoardingScript() {
    expose({
        SURVEXA_CALLABLE(OnBoardingScript, onBoardingButtonClick),
        SURVEXA_CALLABLE(OnBoardingScript, closeOnboardingLayout),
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

}  // namespace survexa
