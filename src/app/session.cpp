/*
 * Sets up and drives one run of the app around the Engine it owns. The constructor applies the
 * options and registers the scenes, start() loads the preferences and then the first scene,
 * frame() advances the engine, and finish() saves what is still unsaved.
 */
#include "app/session.h"

#include <cstdio>

#include "field_practice/assignment.h"
#include "field_practice/field_practice.h"
#include "field_practice/kept_results.h"
#include "platform/desktop_activities.h"
#include "scenes/scenes.h"

namespace survexa {

Session::Session(const Options& options) : m_options(options), m_engine(std::make_unique<Engine>()) {
    Engine& e = *m_engine;
    e.screen().setBaseSize(options.width, options.height);
    e.input().setPlatform(options.android ? Platform::Android : Platform::Desktop);
    e.setFrameTime(static_cast<float>(options.dt));
    bool verbose = options.verbose;
    // `verbose` is copied into the sink because the sink outlives this constructor, while
    // `options` is the caller's object. Warnings are printed either way; the flag only adds the
    // info lines.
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

void Session::loadPreferences() {
    m_engine->preferences().load(m_options.prefs);
    Preferences& prefs = m_engine->preferences();
    // A name given in the options replaces the stored one, and must be set before resumeResults(),
    // which is passed the name read back from these preferences.
    if (!m_options.learner.empty()) prefs.setString(field::kLearnerNameKey, m_options.learner);
    // Under a pack, the results this learner made before a restart come back.
    field::resumeResults(prefs.path(), field::learnerName(prefs), field::assignment(), m_engine->log());
}

void Session::startFirstScene() {
    // --site and --task open field practice directly.
    if (m_options.site > 0 || !m_options.task.empty()) {
        // Filled in before the scene is loaded. With --task alone, launch.site keeps the value it
        // had; with --site alone, taskFromName() gets an empty name. This branch also takes
        // precedence over a pack.
        FieldPracticeLaunch& launch = fieldPracticeLaunch();
        if (m_options.site > 0) launch.site = static_cast<std::uint64_t>(m_options.site);
        launch.task = survey::taskFromName(m_options.task);
        m_engine->loadSceneNow(kFieldPracticeScene);
        return;
    }
    // A teacher's pack opens on its task list.
    if (field::assignment().pack) {
        m_engine->loadSceneNow(kFieldPracticeScene);
        return;
    }
    m_engine->loadSceneNow(kStartScene);
}

void Session::frame() { m_engine->frame(); }

// True without writing when nothing is unsaved; otherwise the result is that of saveAtExit().
bool Session::finish() { return !m_engine->preferences().dirty() || m_engine->preferences().saveAtExit(); }

}  // namespace survexa
