#pragma once
// One run of the app: an engine with the four scenes registered, the preferences loaded and
// the main menu started, plus what the hosts share (advancing frames, scripted input, quitting).
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/engine.h"
#include "platform/termination.h"

namespace survexa {

class Session {
public:
    explicit Session(const Options& options);
    ~Session();

    Engine& engine() { return *m_engine; }
    const Options& options() const { return m_options; }

    // Starts the app: loads the preferences and the main menu.
    void start();
    // The two halves of start(), for a caller that looks at the stored values in between.
    void loadPreferences();
    void startFirstScene();
    // Advances one frame: the engine's frame, then its frame sink's (the host's drawing, if any).
    void frame();

    // The app asked to quit, or a termination signal came (which ends a run as a quit does).
    bool quit() const { return m_engine->application().quitRequested() || terminationSignal() != 0; }
    // A normal end: what was set is saved, as a phone's platform does on exit. Returns false
    // (after one warning) when it could not be saved.
    bool finish();

private:
    Options m_options;
    std::unique_ptr<Engine> m_engine;
};

// Registers the four scenes with the engine.
void registerAllScenes(Engine& engine);

}  // namespace survexa
