#pragma once
// The two-page introduction panel ("USE", then "PARTS"): its button pages on and finally closes
// the panel, showing the object behind it. Also the two one-line scene-start helpers: a sound
// played once, and a label set to "SETTING OUT".
#include <functional>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/text.h"

namespace survexa {

class alInfoPanelTS : public Behaviour {
public:
    alInfoPanelTS();

    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;  // page sound

    // Set by the scene builder.
    Object* ImageAndTextPanel = nullptr;
    Text* HeadingText = nullptr;
    Text* ButtonText = nullptr;
    Text* ImageText = nullptr;
    Object* AutoLevel = nullptr;  // shown when the panel closes

    void ButtonClick();
    void SkipButton();
    void playSound();
    void SetupOne();
    void SetupTwo();

protected:
    void onStart() override;

private:
    // The page actions after the first, in order, and the index of the next one (1: the pages
    // are done).
    std::vector<std::function<void()>> settersMethods;
    int pointer = 0;
};

// Plays its clip once when the scene starts.
class audioScript : public Behaviour {
public:
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;

protected:
    void onStart() override;
};

// Sets its label to "SETTING OUT" when the scene starts.
class TextChangeTS : public Behaviour {
public:
    Text* SOText = nullptr;

protected:
    void onStart() override;
};

}  // namespace survexa
