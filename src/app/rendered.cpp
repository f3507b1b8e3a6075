// The window and offscreen runs: the host opened, the session started, the demo, a script or
// the learner driving it, the error lines and the exit code.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/driver.h"
#include "app/modes.h"
#include "app/rendered_frames.h"
#include "app/rendered_loop.h"
#include "app/session.h"
#include "platform/printable.h"
#include "render/host.h"
#include "render/picture_decode.h"
#include "render/program_cache.h"

namespace survexa {
namespace {

// The demo plays a first visit on preferences of its own, so the learner's are left alone.
class DemoPreferences {
public:
    explicit DemoPreferences(Options& options) {
        if (!options.demo) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "survexa-demo-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            m_folder = pattern;
            options.prefs = m_folder + "/preferences.json";
        }
    }
    ~DemoPreferences() {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }

private:
    std::string m_folder;
};

}  // namespace

int runRendered(const Options& given, const std::vector<ScriptLine>* script) {
#ifdef __EMSCRIPTEN__
    if (given.mode == Mode::Window && !script && !given.demo) return runInPage(given);
#endif
    Options options = given;
    DemoPreferences demoPreferences(options);
    render::Host host(options.mode == Mode::Offscreen ? render::Surface::Offscreen : render::Surface::Window,
                      options.samples, options.redrawUnchanged);
    auto cannotOpen = [&](const Status& status) {
        std::fprintf(stderr, "survexa: %s%s\n", status.error().c_str(),
                     options.mode == Mode::Window ? " (no display? try --offscreen or --headless)" : "");
        return 2;
    };
    // The cache's disk is looked at before any GL context exists (the driver's own cache starts
    // with the first one).
    std::string cacheNote;
    host.keepProgramsIn(render::ProgramCache::prepareFolder(cacheNote));
    if (auto started = host.startVideo(); !started) return cannotOpen(started);
    // The font's glyph atlas and its smaller levels are made on a worker thread while the window
    // and its GL context are. No thread starts before the video: once a process has a second
    // thread, the C library locks every character read from a file, and the X library reads its
    // compose table that way while the video starts (about 10 ms more before the first frame).
    host.setGlyphAtlasLevels(render::prepareGlyphAtlas());
    Session session(options);
    Engine& engine = session.engine();
    host.logTo(engine.log());
    if (!cacheNote.empty()) engine.log().warning(cacheNote);
    // The first scene starts before the window opens, so that its pictures are decoded on a worker
    // thread meanwhile. Nothing is saved before the session finishes: a window that does not
    // open leaves the preferences as they were.
    session.start();
    host.prefetchPictures(engine);
    if (auto opened = host.open(options.width, options.height); !opened) return cannotOpen(opened);
    host.reportSize(engine);
    bool driven = script != nullptr || options.demo;
    RenderedFrames frames(host, RenderedFrames::formFor(options), !driven);
    engine.setFrameSink(&frames);
    ScriptDriver driver(session, std::cout);
    driver.screenshot = [&](const std::string& path) { return frames.screenshot(engine, path); };
    frames.showFirst(engine);
    // The audio device opens once the first picture is up: opening it takes a while on some
    // systems, and nothing sounds before the learner's first tap.
    host.openAudio(engine);

    if (options.demo) {
        DemoHooks hooks;
        hooks.caption = [&](const std::string& text) { host.renderer().setCaption(text); };
        hooks.screenshot = driver.screenshot;
        int code = runDemo(session, driver, options, hooks);
        if (code == 0 && !session.finish()) return 1;
        return code;
    }
    if (script) {
        if (auto done = driver.run(*script); !done) {
            const ScriptError& error = done.error();
            std::fprintf(stderr, "survexa: %s line %d: %s\n", printable(options.script).c_str(), error.line,
                         printable(error.message).c_str());
            return 2;
        }
        if (options.linger > 0) LearnerLoop(session, frames, host).run(options.linger);
        frames.logCounts(engine);
        return session.finish() ? 0 : 1;
    }

    if (options.mode == Mode::Offscreen) {
        // Nobody can give input to an offscreen run: it ends after its first picture.
        std::fprintf(stderr, "survexa: an offscreen run needs --script or --demo; nothing more to do\n");
        return session.finish() ? 0 : 1;
    }

    LearnerLoop(session, frames, host).run();
    frames.logCounts(engine);
    return session.finish() ? 0 : 1;
}

}  // namespace survexa
