#pragma once
// A short notice on screen when a link could not be opened (no browser or mail program on this
// system, or a link the app refuses), as a phone shows a toast: it says what failed, stays a few
// seconds and fades. One copy, made with the first menu, lives across scene loads, so that a
// notice raised just before a scene load (the rate-us panel rates, then returns to the menu)
// is still seen.
#include <string>

#include "platform/behaviour.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {

class ToastTS : public Behaviour {
public:
    static ToastTS* MyInstance;
    ~ToastTS() override;

    Object* Panel = nullptr;  // shown while a notice is up
    Image* Background = nullptr;
    Text* Message = nullptr;
    float duration = 3.5f;  // seconds a notice stays, its last half second fading

    // What the notice says for a link that did not open.
    static std::string messageFor(const std::string& link);

protected:
    void onCreated() override;
    void onUpdate() override;

private:
    int m_seen = 0;       // failed links already told
    float m_left = 0.0f;  // seconds the notice still stays
    float m_backgroundAlpha = 1.0f;
};

}  // namespace survexa
