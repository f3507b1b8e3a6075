#pragma once
// The finish and sharing screen: three finishes for the instrument (stored as three string
// preferences that the practical scene applies), sharing a link to the app and writing to its
// makers through Android intents, rating, the privacy policy and the way back to the menu.
#include <string>

#include "platform/behaviour.h"
#include "platform/text.h"

namespace survexa {

class FinishButtonsTS : public Behaviour {
public:
    FinishButtonsTS();

    // State labels of the three finish buttons: "ACTIVE" or "INACTIVE".
    Text* SilverText = nullptr;
    Text* GoldenText = nullptr;
    Text* PlatinumText = nullptr;

    void silverFinish();
    void goldFinish();
    void platinumFinish();
    void OnShareClicked();
    void RateUs();
    void influencersContactUs();
    void openPrivacyPolicy();
    void backButtonClicked();

    // "Download Survexa at: " and the listing web address.
    static std::string shareText();
    static constexpr const char* kContactSubject = "Sponsorship Request for Survexa";

protected:
    void onStart() override;

private:
    struct Choice {
        Text* first;          // set to "INACTIVE" first
        Text* second;         // then this one
        const char* keys[3];  // stored in this order: the chosen key ("ACTIVE"), then the two others
        Text* chosen;         // set to "ACTIVE" last, after the save
    };
    void choose(const Choice& choice);
};

}  // namespace survexa
