#include "platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/log.h"

extern char** environ;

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
        return false;
    }
    m_links.push_back(link);
    std::string target = link;
    if (target.rfind("market:", 0) == 0 && !m_marketFallback.empty()) target = m_marketFallback;
    if (m_opener && !m_opener(target)) {
        m_log.warning("the system could not open " + target);
        return false;
    }
    return true;
}

std::vector<std::string> Application::takeLinks() {
    std::vector<std::string> out;
    out.swap(m_links);
    return out;
}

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

}  // namespace survexa
