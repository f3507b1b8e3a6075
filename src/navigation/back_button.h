#pragma once
// The back key. It is polled as held: it acts in every frame in which it is down, and only when
// the app runs on Android.
#include "platform/behaviour.h"

namespace survexa {

// Main menu: portrait at scene start; the back key quits the app.
class BackButtonTS : public Behaviour {
protected:
    void onStart() override;
    void onUpdate() override;
};

// Every other scene: the back key returns to the main menu in portrait.
class BackButtonTwoTS : public Behaviour {
protected:
    void onUpdate() override;
};

}  // namespace survexa
