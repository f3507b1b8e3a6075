#include "platform/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/log.h"
#include "platform/recent.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace survexa {

bool Application::allowedScheme(const std::string& link) {
    auto colon = link.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(link[i])));
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market") return false;
    for (char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;  // no control characters
    return true;
}

bool Application::openLink(const std::string& link) {
    if (!allowedScheme(link)) {
        m_log.warning("link refused (only http, https, mailto and market links open): " + link);
        ++m_failedLinks;
        m_lastFailedLink = link;
        return false;
    }
    appendRecent(m_links, link);
    std::string target = link;
    if (target.rfind("market:", 0) == 0 && !m_marketFallback.empty()) target = m_marketFallback;
    if (m_opener && !m_opener(target)) {
        m_log.warning("the system could not open " + target);
        ++m_failedLinks;
        m_lastFailedLink = target;
        return false;
    }
    return true;
}

std::vector<std::string> Application::takeLinks() {
    std::vector<std::string> out;
    out.swap(m_links);
    return out;
}

#ifdef __EMSCRIPTEN__
// In a page the system is the browser: the page's script shares, mails or opens a tab.
bool openWithSystem(const std::string& link) {
    return EM_ASM_INT({ return Module.openLink ? (Module.openLink(UTF8ToString($0)) ? 1 : 0) : 0; }, link.c_str()) != 0;
}
#else
bool openWithSystem(const std::string& link) {
    std::string program = "xdg-open";
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may take its time (a browser starting): it is reaped by a thread of its own,
    // so that neither the frame loop nor the end of the run waits for it, and no zombie is left.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
#endif

}  // namespace survexa
