#pragma once
// The application: quitting, and opening links with the system. A link is handed to the
// opener as one argument, never through a shell, and only for the schemes http, https, mailto
// and market; a market link opens the listing web address on a desktop.
#include <functional>
#include <string>
#include <vector>

namespace survexa {

class Log;

class Application {
public:
    using Opener = std::function<bool(const std::string& link)>;

    explicit Application(Log& log) : m_log(log) {}

    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    void clearQuit() { m_quitRequested = false; }

    // Returns false (with a warning) for a refused link.
    bool openLink(const std::string& link);
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    // Where a market link goes when the system has no store.
    void setMarketFallback(std::string webAddress) { m_marketFallback = std::move(webAddress); }

    // Links that did not open, counted over the run, and the last of them; for a notice on screen.
    int failedLinks() const { return m_failedLinks; }
    const std::string& lastFailedLink() const { return m_lastFailedLink; }

    std::vector<std::string> takeLinks();
    const std::vector<std::string>& links() const { return m_links; }

    static bool allowedScheme(const std::string& link);

private:
    Log& m_log;
    Opener m_opener;
    std::string m_marketFallback;
    std::vector<std::string> m_links;
    int m_failedLinks = 0;
    std::string m_lastFailedLink;
    bool m_quitRequested = false;
};

// Opens a link with xdg-open, started with posix_spawnp and an argument vector. Returns at once
// (false when it could not be started); the opener is reaped when it ends.
bool openWithSystem(const std::string& link);

}  // namespace survexa
