#pragma once
// The rate-us panel of the practical scene's information canvas: rate (remembered, then the
// listing opens) or close; both return to the main menu.
#include "platform/behaviour.h"

namespace survexa {

class Scene;

class RateUsControllerTS : public Behaviour {
public:
    RateUsControllerTS();

    Object* InfoCanvas = nullptr;

    void RateUs();
    void Close();
};

// Puts the controller on the practical scene's "RateUsPanel" and binds "RateUsBtn" and
// "RateUsCloseBtn" to it; "InfoCanvas" is the canvas that holds the panel.
void attachRateUs(Scene& scene);

}  // namespace survexa
