#pragma once
// A second listener of the main button: opens the instrument panel in landscape-left when the
// station orientation exercise is selected.
#include "platform/behaviour.h"

namespace survexa {

class MainButtonControllerScriptTS : public Behaviour {
public:
    MainButtonControllerScriptTS();

    Object* TSCanvas = nullptr;

    void OnMainButtonClicked();
};

}  // namespace survexa
