#include "app/session.h"

#include <cstdio>

#include "platform/desktop_activities.h"
#include "scenes/scenes.h"

namespace survexa {

Session::Session(const Options& options) : m_options(options), m_engine(std::make_unique<Engine>()) {
    Engine& e = *m_engine;
    e.screen().setBaseSize(options.width, options.height);
    e.input().setPlatform(options.android ? Platform::Android : Platform::Desktop);
    e.setFrameTime(static_cast<float>(options.dt));
    bool verbose = options.verbose;
    e.log().addSink([verbose](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info || verbose)
            std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Info ? "" : "warning: ", static_cast<int>(line.size()),
                         line.data());
    });
    e.application().setMarketFallback(SURVEXA_LISTING_WEB);
    // Only the window hands links to the system; headless and offscreen runs record them.
    if (options.mode == Mode::Window) e.application().setOpener(openWithSystem);
    installDesktopActivities(e);
    registerScenes(e);
}

Session::~Session() = default;

void Session::start() {
    loadPreferences();
    startFirstScene();
}

void Session::loadPreferences() { m_engine->preferences().load(m_options.prefs); }

void Session::startFirstScene() { m_engine->loadSceneNow(kStartScene); }

void Session::frame() { m_engine->frame(); }

bool Session::finish() { return !m_engine->preferences().dirty() || m_engine->preferences().saveAtExit(); }

}  // namespace survexa
