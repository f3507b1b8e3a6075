/*
 * Shows a fading notice when the application's count of failed links changes. Creation settles
 * which copy lives; each update then compares counts, fills the panel and runs the remaining time
 * down.
 */
#include "navigation/toast.h"

#include <algorithm>

#include "platform/engine.h"

namespace survexa {

ToastTS* ToastTS::MyInstance = nullptr;

ToastTS::~ToastTS() {
    // A duplicate being destroyed must not clear the pointer to the surviving copy.
    if (MyInstance == this) MyInstance = nullptr;
}

std::string ToastTS::messageFor(const std::string& link) {
    if (link.rfind("mailto:", 0) == 0) return "Could not start the mail: no mail program found";
    if (link.rfind("http:", 0) == 0 || link.rfind("https:", 0) == 0 || link.rfind("market:", 0) == 0)
        return "Could not open the web page: no web browser found";
    return "That link cannot be opened here";
}

void ToastTS::onCreated() {
    if (MyInstance && MyInstance != this) {
        engine().destroy(object());
        return;
    }
    MyInstance = this;
    engine().keepAcrossLoads(object());
    // Failures from before creation count as already told.
    m_seen = engine().application().failedLinks();
    if (Background) m_backgroundAlpha = Background->color.a;
    if (Panel) Panel->setActive(false);
}

void ToastTS::onUpdate() {
    const Application& app = engine().application();
    if (app.failedLinks() != m_seen) {
        m_seen = app.failedLinks();
        if (Message) Message->setText(messageFor(app.lastFailedLink()));
        m_left = duration;
        if (Panel) Panel->setActive(true);
    }
    if (m_left <= 0.0f) return;
    m_left -= engine().time().deltaTime;
    // Full strength until half a second is left, then linear: 0.25 s left gives 0.5.
    const float fade = std::clamp(m_left / 0.5f, 0.0f, 1.0f);
    if (Background) Background->color.a = m_backgroundAlpha * fade;
    if (Message) Message->color.a = fade;
    if (m_left <= 0.0f && Panel) Panel->setActive(false);
}

}  // namespace survexa
