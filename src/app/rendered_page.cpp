// The learner's run in a page (the browser build): the browser calls the page's frames
// (requestAnimationFrame) and main returns after the first, so everything a frame uses lives on
// the heap, made once and never freed (a page is not quit, and nothing of the run may be on the
// stack that main's return hands back). Also what the page's script calls: the back key, the
// page hidden, the turned layout, and the script driver.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "app/modes.h"
#include "app/rendered_frames.h"
#include "app/session.h"
#include "assignments/pack.h"
#include "field_practice/assignment.h"
#include "navigation/scene_names.h"
#include "platform/log.h"
#include "platform/printable.h"
#include "render/host.h"
#include "render/picture_decode.h"
#include "render/turned_input.h"

namespace survexa {
namespace {

const char* orientationName(Orientation orientation) {
    return orientation == Orientation::Portrait ? "portrait" : "landscape-left";
}

class PageRun {
public:
    explicit PageRun(const Options& options)
        : m_options(options), m_host(render::Surface::Window, options.samples, options.redrawUnchanged) {
        m_hostLog.addSink([verbose = options.verbose](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info || verbose)
                std::fprintf(stderr, "%s%.*s\n",
                             level == LogLevel::Info ? "" : "warning: ", static_cast<int>(line.size()), line.data());
        });
    }

    // No program cache is kept: WebGL hands out no binaries of its programs.
    Status start() {
        m_host.setGlyphAtlasLevels(render::prepareGlyphAtlas());
        if (auto started = m_host.startVideo(); !started) return started;
        m_session = std::make_unique<Session>(m_options);
        Engine& engine = m_session->engine();
        m_host.logTo(engine.log());
        m_host.openAudio(engine);
        m_session->start();
        m_host.prefetchPictures(engine);
        if (auto opened = m_host.open(m_options.width, m_options.height); !opened) return opened;
        m_host.reportSize(engine);
        learn();
        m_frames->showFirst(engine);
        tellPage();
        m_last = emscripten_get_now();
        emscripten_set_main_loop_arg([](void* run) { static_cast<PageRun*>(run)->frame(); }, this, 0, 0);
        EM_ASM({
            if (Module.appStarted) Module.appStarted();
        });
        return {};
    }

    // One animation frame of the learner's run. No exception leaves it: one that would ends
    // the run with its line, as the desktop program does.
    void frame() {
        if (m_scripted || m_ended) return;
        try {
            Engine& engine = m_session->engine();
            const double now = emscripten_get_now();
            if (!m_options.dtGiven)
                engine.setFrameTime(static_cast<float>(std::clamp((now - m_last) / 1000.0, 1.0 / 1000.0, 0.1)));
            m_last = now;
            if (m_backHeld) engine.input().setKeyHeld(Key::Escape, false);
            if (m_backAsked) engine.input().setKeyHeld(Key::Escape, true);
            m_backHeld = m_backAsked;
            m_backAsked = false;
            m_session->frame();
            if (m_session->quit()) {
                m_session->finish();
                syncStorage();
                end();
                EM_ASM({
                    if (Module.appQuit) Module.appQuit();
                });
                return;
            }
            syncStorage();
            tellPage();
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }

    // The browser's back navigation: the back key, held for one frame.
    void back() { m_backAsked = true; }

    // The page is hidden and may not come back: what was set is saved now.
    void hidden() {
        if (m_session && m_session->engine().preferences().dirty()) m_session->engine().preferences().save();
        syncStorage();
    }

    // Ends the learner's run and starts a scripted one on the same preferences (replaced by
    // `preferences` when given): the fixed frame time, the phone's size, no learner's input;
    // each script line then runs at once.
    void startScript(const char* preferences) {
        if (m_session) m_session->finish();
        Options options;
        options.prefs = m_options.prefs;
        options.android = m_options.android;
        options.mode = Mode::Window;
        if (preferences) {
            std::filesystem::create_directories(std::filesystem::path(options.prefs).parent_path());
            std::ofstream(options.prefs, std::ios::binary | std::ios::trunc) << preferences;
        }
        m_scripted = true;
        m_driver.reset();
        m_session = std::make_unique<Session>(options);
        Engine& engine = m_session->engine();
        // The window's own lines stay out of the scripted run's log, which is the headless run's;
        // its sounds are recorded, not played.
        m_host.logTo(m_hostLog);
        m_session->start();
        // Drawn only when a line ends, unless every frame is to be drawn and finished, as the
        // desktop program's --draw-every-frame does (to measure frames).
        m_frames = std::make_unique<RenderedFrames>(
            m_host, m_options.drawEveryFrame ? RenderedFrames::Form::Measuring : RenderedFrames::Form::Offscreen,
            false);
        engine.setFrameSink(m_frames.get());
        m_driver = std::make_unique<ScriptDriver>(*m_session, m_out);
        m_driver->screenshot = [this](const std::string& path) {
            return m_frames->screenshot(m_session->engine(), path);
        };
        m_saves = -1;
        m_host.present(engine);
        tellPage();
    }

    // Runs one script line; returns what it printed, or false with the line's message.
    bool scriptLine(const std::string& line, std::string& out) {
        if (!m_driver) startScript(nullptr);
        ScriptError error;
        m_out.str({});
        auto parsed = parseScript(line);
        bool ok = parsed.ok();
        if (!ok) error = parsed.error();
        try {
            if (ok) {
                auto done = m_driver->run(parsed.value());
                ok = done.ok();
                if (!ok) error = done.error();
            }
        } catch (const std::exception& e) {
            ok = false;
            error.message = std::string("internal error: ") + e.what();
        }
        m_host.present(m_session->engine());
        syncStorage();
        tellPage();
        out = ok ? m_out.str() : error.message;
        return ok;
    }

    // The page shows the landscape screen turned a quarter counterclockwise on an upright
    // window (the learner turns the phone). The browser then gives touches and clicks in the
    // window's frame; they are turned back before the engine sees them.
    void setTurned(bool turned) { render::turnInput(turned); }

    // A teacher's pack handed over by the page (from the file picker or the page's address):
    // read as `--pack` reads a file, then put in force and its task list shown. A refused pack
    // changes nothing; the line that says why is returned for the page to show.
    std::string openPack(const std::string& name, std::string_view bytes) {
        Result<assignments::Pack> pack = assignments::parsePack(bytes);
        if (!pack) {
            std::string line = "The pack " + printable(name) + " is refused: " + printable(pack.error());
            if (m_session) m_session->engine().log().warning(line);
            return line;
        }
        field::takePack(std::move(pack).value());
        if (m_session) m_session->engine().loadScene(kFieldPracticeScene);
        return {};
    }

    // The learner's run's snapshot, as `dump` prints it (it takes what happened since the last).
    std::string snapshot() {
        std::ostringstream out;
        if (m_session) ScriptDriver(*m_session, out).dump();
        return out.str();
    }

    // Where a tap on the named object lands in the learner's run, as the share of the screen's
    // width and height from its top-left corner; false when it is hidden or covered.
    bool tapShare(const std::string& name, float& x, float& y) {
        if (!m_session) return false;
        Engine& engine = m_session->engine();
        auto point = tapPoint(engine, name);
        if (!point) return false;
        const Vec2 pixel = point.value();
        x = pixel.x / static_cast<float>(engine.screen().width());
        y = 1.0f - pixel.y / static_cast<float>(engine.screen().height());
        return true;
    }

private:
    // Hands the session's frames to the page: drawn, shown, and the learner's input taken.
    void learn() {
        m_frames = std::make_unique<RenderedFrames>(m_host, RenderedFrames::Form::Window, true);
        m_session->engine().setFrameSink(m_frames.get());
    }

    // Tells the page the scene and the orientation when they change: it keeps a history entry
    // per scene and turns its layout.
    void tellPage() {
        Engine& engine = m_session->engine();
        std::string scene = engine.scene() ? engine.scene()->name() : "";
        Orientation orientation = engine.screen().orientation();
        if (scene == m_shownScene && orientation == m_shownOrientation) return;
        m_shownScene = scene;
        m_shownOrientation = orientation;
        EM_ASM(
            {
                if (Module.sceneShown) Module.sceneShown(UTF8ToString($0), UTF8ToString($1));
            },
            scene.c_str(), orientationName(orientation));
    }

    // Every save of the preferences goes to the browser's storage at the end of its frame.
    void syncStorage() {
        int saves = m_session ? m_session->engine().preferences().saveCount() : 0;
        if (saves == m_saves) return;
        m_saves = saves;
        EM_ASM({
            if (Module.syncStorage) Module.syncStorage();
        });
    }

    void end() {
        m_ended = true;
        emscripten_cancel_main_loop();
    }

    void fail(const char* what) {
        std::fprintf(stderr, "survexa: internal error: %s\n", what);
        end();
        EM_ASM(
            {
                if (Module.appFailed) Module.appFailed(UTF8ToString($0));
            },
            what);
    }

    Options m_options;
    render::Host m_host;
    Log m_hostLog;  // the window's lines in a scripted run
    std::unique_ptr<Session> m_session;
    std::unique_ptr<RenderedFrames> m_frames;  // the session's frame sink
    std::unique_ptr<ScriptDriver> m_driver;
    std::ostringstream m_out;
    double m_last = 0.0;
    bool m_scripted = false;
    bool m_ended = false;
    bool m_backAsked = false;
    bool m_backHeld = false;
    int m_saves = 0;
    std::string m_shownScene;
    Orientation m_shownOrientation = Orientation::Portrait;
};

PageRun* g_page = nullptr;

}  // namespace

int runInPage(const Options& options) {
    if (g_page) return 2;
    g_page = new PageRun(options);
    if (auto started = g_page->start(); !started) {
        std::fprintf(stderr, "survexa: %s\n", started.error().c_str());
        return 2;
    }
    return 0;
}

}  // namespace survexa

// What the page's script calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void survexa_back() {
    if (survexa::g_page) survexa::g_page->back();
}

EMSCRIPTEN_KEEPALIVE void survexa_page_hidden() {
    if (survexa::g_page) survexa::g_page->hidden();
}

EMSCRIPTEN_KEEPALIVE void survexa_script_start(const char* preferences) {
    if (survexa::g_page) survexa::g_page->startScript(preferences);
}

EMSCRIPTEN_KEEPALIVE void survexa_set_turned(int turned) {
    if (survexa::g_page) survexa::g_page->setTurned(turned != 0);
}

// The learner's run's snapshot (for tests that drive it through the browser).
EMSCRIPTEN_KEEPALIVE const char* survexa_snapshot() {
    static std::string reply;
    reply = survexa::g_page ? survexa::g_page->snapshot() : "";
    return reply.c_str();
}

// Where a tap on the named object lands, "x y" as shares of the screen from its top-left
// corner, or "" when the object is hidden or covered (for tests that tap through the browser).
EMSCRIPTEN_KEEPALIVE const char* survexa_tap_share(const char* name) {
    static std::string reply;
    float x = 0, y = 0;
    reply = survexa::g_page && name && survexa::g_page->tapShare(name, x, y)
                ? std::to_string(x) + " " + std::to_string(y)
                : "";
    return reply.c_str();
}

// The most a pack may hold: the page reads no more of a chosen or fetched file than one byte
// over it, so that a larger one is refused as `--pack` refuses it, without being read whole.
EMSCRIPTEN_KEEPALIVE int survexa_pack_limit() { return static_cast<int>(survexa::assignments::kMaxPackBytes); }

// Opens the pack whose bytes the page read (`size` of them at `bytes`); "" when it is in force,
// else the one line that says why it is refused. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* survexa_open_pack(const char* name, const char* bytes, int size) {
    static std::string reply;
    reply = survexa::g_page ? survexa::g_page->openPack(name ? name : "", std::string_view(bytes, size > 0 ? size : 0))
                            : "the app is not running";
    return reply.c_str();
}

// Runs one script line. The text stays valid until the next call; it starts with "ok\n" and
// holds what the line printed, or with "error\n" and the line's message.
EMSCRIPTEN_KEEPALIVE const char* survexa_script_line(const char* line) {
    static std::string reply;
    std::string out;
    if (!survexa::g_page) {
        reply = "error\nthe app is not running";
    } else {
        bool ok = survexa::g_page->scriptLine(line ? line : "", out);
        reply = (ok ? "ok\n" : "error\n") + out;
    }
    return reply.c_str();
}

}  // extern "C"
#endif
