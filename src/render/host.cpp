// The window and offscreen hosts: an SDL window (or SDL's offscreen video driver) with an
// OpenGL ES 3.0 context, the event loop that feeds the engine's input, the renderer after every
// engine frame, screenshots and the audio output.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/driver.h"
#include "app/modes.h"
#include "app/session.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "render/audio_output.h"
#include "render/gl_window.h"
#include "render/picture_decode.h"
#include "render/renderer.h"

namespace survexa {
namespace {

using render::AudioOutput;
using render::GlWindow;
using render::Renderer;
using render::Surface;

class Host {
public:
    explicit Host(const Options& options)
        : m_offscreen(options.mode == Mode::Offscreen), m_samples(options.samples),
          m_redrawUnchanged(options.redrawUnchanged) {}
    ~Host() { m_renderer.reset(); }

    bool startVideo(std::string& why) { return m_window.startVideo(surface(), why); }
    bool open(int width, int height, std::string& why) {
        if (!m_window.open(surface(), width, height, why)) return false;
        m_width = width;
        m_height = height;
        return true;
    }

    // Starts decoding the pictures the engine's scenes show now, on a worker thread; the
    // renderer takes them when it first draws them.
    void prefetchPictures(Engine& engine) {
        std::vector<std::string> names;
        auto gather = [&](const Scene* scene) {
            if (!scene) return;
            scene->visit([&](Object& o) {
                if (!o.visible()) return;
                if (auto* image = o.get<Image>(); image && !image->picture.empty()) names.push_back(image->picture);
                if (auto* r = o.get<MeshRenderer>(); r && r->material && !r->material->texture.empty())
                    names.push_back(r->material->texture);
            });
        };
        gather(engine.scene());
        gather(&engine.persistentScene());
        if (!names.empty()) m_prefetch.start(render::builtPictureFolder(), std::move(names));
    }

    // Says how large the window is (it follows the screen's orientation).
    void reportSize(Engine& engine) {
        if (m_offscreen) return;
        int w = 0, h = 0;
        m_window.size(w, h);
        (m_log ? *m_log : engine.log()).info("window: " + std::to_string(w) + "x" + std::to_string(h));
    }

    void openAudio(Engine& engine) {
        std::string why;
        if (m_offscreen) {
            engine.log().info("audio: offscreen runs are silent");
            return;
        }
        if (!m_audio.open(why)) {
            engine.log().warning("audio: no audio device (" + why + "); running silently");
            return;
        }
        engine.audio().setOutput([this](const std::string& clip, float volume) { m_audio.play(clip, volume); });
    }

    // Draws the engine's frame and shows it; follows the screen's orientation.
    void present(Engine& engine) {
        int w = engine.screen().width(), h = engine.screen().height();
        if (!m_offscreen && (w != m_width || h != m_height)) {
            m_window.resize(w, h);
            m_width = w;
            m_height = h;
            reportSize(engine);
        }
        renderer().draw(engine);
        if (!m_offscreen) {
            int dw = 0, dh = 0;
            m_window.drawableSize(dw, dh);
            m_renderer->present(dw, dh);
            m_window.swap();
        }
    }

    // Feeds window events to the engine. With `interactive` false (a script or the demo drives
    // the app) the learner's input is ignored, but closing the window still ends the run.
    void pumpEvents(Engine& engine, bool interactive) {
        SDL_Event event;
        Input& input = engine.input();
        int h = engine.screen().height();
        auto pixel = [&](float x, float y) { return Vec2(x, static_cast<float>(h) - y); };
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: m_closed = true; break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) m_closed = true;
                    break;
                default: break;
            }
            if (!interactive) continue;
            switch (event.type) {
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !m_finger)
                        input.pointerDown(pixel(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which == SDL_TOUCH_MOUSEID || m_finger) break;
                    input.hover(pixel(event.motion.x, event.motion.y));
                    if (event.motion.state & SDL_BUTTON_LMASK) input.pointerMove(pixel(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !m_finger)
                        input.pointerUp(pixel(event.button.x, event.button.y));
                    break;
                case SDL_FINGERDOWN:
                    if (!m_finger) {
                        m_finger = true;
                        m_fingerId = event.tfinger.fingerId;
                        input.pointerDown(fingerPixel(engine, event.tfinger.x, event.tfinger.y));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (m_finger && event.tfinger.fingerId == m_fingerId)
                        input.pointerMove(fingerPixel(engine, event.tfinger.x, event.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (m_finger && event.tfinger.fingerId == m_fingerId) {
                        m_finger = false;
                        input.pointerUp(fingerPixel(engine, event.tfinger.x, event.tfinger.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) input.setKeyHeld(Key::Escape, true);
                    break;
                case SDL_KEYUP:
                    if (event.key.keysym.sym == SDLK_ESCAPE) input.setKeyHeld(Key::Escape, false);
                    break;
                default: break;
            }
        }
    }

    bool closed() const { return m_closed; }
    bool offscreen() const { return m_offscreen; }
    void setGlyphAtlasLevels(std::future<std::vector<render::MipLevel>> levels) { m_atlasLevels = std::move(levels); }
    // Where the renderer says what it draws with when it is made.
    void logTo(Log& log) { m_log = &log; }
    // Made at the first frame, once the window's context is current.
    Renderer& renderer() {
        if (!m_renderer) {
            m_renderer = std::make_unique<Renderer>(render::builtPictureFolder(), m_samples, &m_prefetch,
                                                    render::ProgramCache::defaultFolder());
            m_renderer->setRedrawUnchanged(m_redrawUnchanged);
            if (m_atlasLevels.valid()) m_renderer->setGlyphAtlasLevels(std::move(m_atlasLevels));
            if (m_log)
                m_log->info("renderer: " + m_renderer->deviceName() + ", " +
                            (m_renderer->samples() > 0 ? std::to_string(m_renderer->samples()) + " samples per pixel"
                                                       : std::string("single-sampled, 3D edges smoothed")));
        }
        return *m_renderer;
    }

private:
    Surface surface() const { return m_offscreen ? Surface::Offscreen : Surface::Window; }
    static Vec2 fingerPixel(Engine& engine, float x, float y) {
        Vec2 size = engine.screen().size();
        return {x * size.x, (1.0f - y) * size.y};
    }

    bool m_offscreen;
    int m_samples;
    bool m_redrawUnchanged;
    std::future<std::vector<render::MipLevel>> m_atlasLevels;  // handed to the renderer when it is made
    GlWindow m_window;
    render::PicturePrefetch m_prefetch;  // outlives the renderer, which takes pictures from it
    std::unique_ptr<Renderer> m_renderer;
    Log* m_log = nullptr;
    AudioOutput m_audio;
    int m_width = 0, m_height = 0;
    bool m_closed = false;
    bool m_finger = false;
    SDL_FingerID m_fingerId = 0;
};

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

bool hasRenderer() { return true; }

#ifdef __EMSCRIPTEN__
int runInPage(const Options& options);
#endif

int runRendered(const Options& given, const std::vector<ScriptLine>* script) {
#ifdef __EMSCRIPTEN__
    if (given.mode == Mode::Window && !script && !given.demo) return runInPage(given);
#endif
    Options options = given;
    DemoPreferences demoPreferences(options);
    Host host(options);
    // The font's glyph atlas and its smaller levels are made on a worker thread while the window
    // and its GL context are.
    host.setGlyphAtlasLevels(render::prepareGlyphAtlas());
    std::string why;
    auto cannotOpen = [&] {
        std::fprintf(stderr, "survexa: %s%s\n", why.c_str(),
                     options.mode == Mode::Window ? " (no display? try --offscreen or --headless)" : "");
        return 2;
    };
    if (!host.startVideo(why)) return cannotOpen();
    Session session(options);
    Engine& engine = session.engine();
    host.logTo(engine.log());
    host.openAudio(engine);
    // The first scene starts before the window opens, so that its pictures are decoded on a worker
    // thread meanwhile. Nothing is saved before the session finishes: a window that does not
    // open leaves the preferences as they were.
    session.start();
    host.prefetchPictures(engine);
    if (!host.open(options.width, options.height, why)) return cannotOpen();
    host.reportSize(engine);
    bool driven = script != nullptr || options.demo;
    // A window shows every frame. Nobody looks at an offscreen run between its screenshots, so
    // it draws only the frames it writes out, unless asked to draw them all (to measure them).
    if (!host.offscreen())
        session.onFrame = [&] {
            host.present(engine);
            host.pumpEvents(engine, !driven);
            if (host.closed()) engine.application().quit();
        };
    else if (options.drawEveryFrame)
        session.onFrame = [&] {
            host.present(engine);
            host.renderer().finish();
        };
    else
        session.onFrame = [&] { host.renderer().followTints(engine); };
    ScriptDriver driver(session, std::cout);
    driver.screenshot = [&](const std::string& path, std::string& reason) {
        if (host.offscreen()) host.present(engine);
        return host.renderer().writePng(path, reason);
    };
    if (!host.offscreen()) host.present(engine);

    if (options.demo) {
        DemoHooks hooks;
        hooks.caption = [&](const std::string& text) { host.renderer().setCaption(text); };
        hooks.screenshot = driver.screenshot;
        int code = runDemo(session, driver, options, hooks);
        if (code == 0) session.finish();
        return code;
    }
    if (script) {
        ScriptError error;
        if (!driver.run(*script, error)) {
            std::fprintf(stderr, "survexa: %s line %d: %s\n", options.script.c_str(), error.line, error.message.c_str());
            return 2;
        }
        session.finish();
        return 0;
    }

    if (host.offscreen()) {
        // Nobody can give input to an offscreen run: it ends after its first picture.
        std::fprintf(stderr, "survexa: an offscreen run needs --script or --demo; nothing more to do\n");
        session.finish();
        return 0;
    }

    // The learner's loop: frame time measured, vsync paces the frames.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!session.quit()) {
        if (!options.dtGiven) {
            auto now = Clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            engine.setFrameTime(static_cast<float>(std::clamp(dt, 1.0 / 1000.0, 0.1)));
        }
        session.frame();
    }
    session.finish();
    return 0;
}

#ifdef __EMSCRIPTEN__
// ---- the run in a page ----
// The browser calls the page's frames (requestAnimationFrame); main returns after the first. So
// everything a frame uses lives on the heap, made once and never freed: a page is not quit, and
// nothing of the run may be on the stack that main's return hands back.
namespace {

const char* orientationName(Orientation orientation) {
    return orientation == Orientation::Portrait ? "portrait" : "landscape-left";
}

class PageRun {
public:
    explicit PageRun(const Options& options) : m_options(options), m_host(options) {
        m_hostLog.addSink([verbose = options.verbose](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info || verbose)
                std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Info ? "" : "warning: ", static_cast<int>(line.size()),
                             line.data());
        });
    }

    bool start(std::string& why) {
        m_host.setGlyphAtlasLevels(render::prepareGlyphAtlas());
        if (!m_host.startVideo(why)) return false;
        m_session = std::make_unique<Session>(m_options);
        Engine& engine = m_session->engine();
        m_host.logTo(engine.log());
        m_host.openAudio(engine);
        m_session->start();
        m_host.prefetchPictures(engine);
        if (!m_host.open(m_options.width, m_options.height, why)) return false;
        m_host.reportSize(engine);
        learn();
        m_host.present(engine);
        tellPage();
        m_last = emscripten_get_now();
        emscripten_set_main_loop_arg([](void* run) { static_cast<PageRun*>(run)->frame(); }, this, 0, 0);
        EM_ASM({ if (Module.appStarted) Module.appStarted(); });
        return true;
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
                EM_ASM({ if (Module.appQuit) Module.appQuit(); });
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
        if (m_options.drawEveryFrame)
            m_session->onFrame = [this] {
                m_host.present(m_session->engine());
                m_host.renderer().finish();
            };
        else
            m_session->onFrame = [this] { m_host.renderer().followTints(m_session->engine()); };
        m_driver = std::make_unique<ScriptDriver>(*m_session, m_out);
        m_driver->screenshot = [this](const std::string& path, std::string& reason) {
            m_host.present(m_session->engine());
            return m_host.renderer().writePng(path, reason);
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
            if (ok) ok = m_driver->run(parsed.value(), error);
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
    void setTurned(bool turned) {
        m_turned = turned;
        SDL_SetEventFilter(m_turned ? &PageRun::turnBack : nullptr, nullptr);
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
    static int turnBack(void*, SDL_Event* event) {
        switch (event->type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const float x = event->tfinger.x, y = event->tfinger.y;
                const float dx = event->tfinger.dx, dy = event->tfinger.dy;
                event->tfinger.x = 1.0f - y;
                event->tfinger.y = x;
                event->tfinger.dx = -dy;
                event->tfinger.dy = dx;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                int w = 0, h = 0;
                SDL_Window* window = SDL_GetWindowFromID(event->type == SDL_MOUSEMOTION ? event->motion.windowID
                                                                                         : event->button.windowID);
                if (!window) break;
                SDL_GetWindowSize(window, &w, &h);
                auto turn = [&](Sint32& x, Sint32& y) {
                    const float sx = static_cast<float>(x) / static_cast<float>(w);
                    const float sy = static_cast<float>(y) / static_cast<float>(h);
                    x = static_cast<Sint32>((1.0f - sy) * static_cast<float>(w));
                    y = static_cast<Sint32>(sx * static_cast<float>(h));
                };
                if (event->type == SDL_MOUSEMOTION) turn(event->motion.x, event->motion.y);
                else turn(event->button.x, event->button.y);
                break;
            }
            default: break;
        }
        return 1;
    }

    void learn() {
        m_session->onFrame = [this] {
            Engine& engine = m_session->engine();
            m_host.present(engine);
            m_host.pumpEvents(engine, true);
        };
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
        EM_ASM({ if (Module.sceneShown) Module.sceneShown(UTF8ToString($0), UTF8ToString($1)); }, scene.c_str(),
               orientationName(orientation));
    }

    // Every save of the preferences goes to the browser's storage at the end of its frame.
    void syncStorage() {
        int saves = m_session ? m_session->engine().preferences().saveCount() : 0;
        if (saves == m_saves) return;
        m_saves = saves;
        EM_ASM({ if (Module.syncStorage) Module.syncStorage(); });
    }

    void end() {
        m_ended = true;
        emscripten_cancel_main_loop();
    }

    void fail(const char* what) {
        std::fprintf(stderr, "survexa: internal error: %s\n", what);
        end();
        EM_ASM({ if (Module.appFailed) Module.appFailed(UTF8ToString($0)); }, what);
    }

    Options m_options;
    Host m_host;
    Log m_hostLog;  // the window's lines in a scripted run
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ScriptDriver> m_driver;
    std::ostringstream m_out;
    double m_last = 0.0;
    bool m_scripted = false;
    bool m_ended = false;
    bool m_backAsked = false;
    bool m_backHeld = false;
    bool m_turned = false;
    int m_saves = 0;
    std::string m_shownScene;
    Orientation m_shownOrientation = Orientation::Portrait;
};

PageRun* g_page = nullptr;

}  // namespace

int runInPage(const Options& options) {
    if (g_page) return 2;
    g_page = new PageRun(options);
    std::string why;
    if (!g_page->start(why)) {
        std::fprintf(stderr, "survexa: %s\n", why.c_str());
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
    reply = survexa::g_page && name && survexa::g_page->tapShare(name, x, y) ? std::to_string(x) + " " + std::to_string(y) : "";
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
#else
}  // namespace survexa
#endif
