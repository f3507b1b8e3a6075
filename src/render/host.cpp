// The window and offscreen hosts: an SDL window (or SDL's offscreen video driver) with an
// OpenGL ES 3.0 context, the event loop that feeds the engine's input, the renderer after every
// engine frame, screenshots and the audio output.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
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
#include "render/mouse_drag.h"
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
        engine.log().info("window: " + std::to_string(w) + "x" + std::to_string(h));
        int x = 0, y = 0;
        m_window.position(x, y);
        engine.log().info("window at: " + std::to_string(x) + "," + std::to_string(y));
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
        // A back key let go before any frame saw it held is let go now, after one frame has.
        if (m_escapeReleaseWaits) input.setKeyHeld(Key::Escape, false);
        m_escapeReleaseWaits = m_escapeUnseen = false;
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
                        m_mouse.press(input, pixel(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.which == SDL_TOUCH_MOUSEID || m_finger) break;
                    m_mouse.move(input, pixel(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && !m_finger)
                        m_mouse.release(input, pixel(event.button.x, event.button.y));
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
                    if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
                        input.setKeyHeld(Key::Escape, true);
                        m_escapeUnseen = true;
                    }
                    break;
                case SDL_KEYUP:
                    // The back key is polled as held: a press and release between two frames
                    // (a quick tap) still holds it for one frame.
                    if (event.key.keysym.sym != SDLK_ESCAPE) break;
                    if (m_escapeUnseen) m_escapeReleaseWaits = true;
                    else input.setKeyHeld(Key::Escape, false);
                    break;
                default: break;
            }
        }
        if (interactive) m_mouse.frame(input);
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
    render::MouseDrag m_mouse;  // the mouse as a finger on the screen
    bool m_escapeUnseen = false;        // the back key went down after the last frame
    bool m_escapeReleaseWaits = false;  // and was let go before a frame saw it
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

int runRendered(const Options& given, const std::vector<ScriptLine>* script) {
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

}  // namespace survexa
