// The rendering host: the window or offscreen surface, the renderer, window events into the
// engine's input, the audio output.
#include "render/host.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace survexa::render {
namespace {

Vec2 fingerPixel(Engine& engine, float x, float y) {
    Vec2 size = engine.screen().size();
    return {x * size.x, (1.0f - y) * size.y};
}

}  // namespace

Host::Host(Surface surface, int samples, bool redrawUnchanged)
    : m_offscreen(surface == Surface::Offscreen), m_samples(samples), m_redrawUnchanged(redrawUnchanged) {}

Host::~Host() {
    if (m_audioThread) SDL_WaitThread(m_audioThread, nullptr);
    m_renderer.reset();
}

Status Host::startVideo() { return m_window.startVideo(surface()); }

Status Host::open(int width, int height) {
    if (auto opened = m_window.open(surface(), width, height); !opened) return opened;
    // SDL may start with text input on: typed text is taken only while a behaviour asks for it.
    SDL_StopTextInput();
    m_textInput = false;
    m_width = width;
    m_height = height;
    return {};
}

void Host::prefetchPictures(Engine& engine) {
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
    if (!names.empty()) m_prefetch.start(builtPictureFolder(), std::move(names));
}

void Host::reportSize(Engine& engine) {
    if (m_offscreen) return;
    int w = 0, h = 0;
    m_window.size(w, h);
    Log& log = m_log ? *m_log : engine.log();
    log.info("window: " + std::to_string(w) + "x" + std::to_string(h));
    int x = 0, y = 0;
    m_window.position(x, y);
    log.info("window at: " + std::to_string(x) + "," + std::to_string(y));
}

void Host::openAudio(Engine& engine) {
    if (m_offscreen) {
        engine.log().info("audio: offscreen runs are silent");
        return;
    }
    m_audioTaken = false;
    m_audioThread = SDL_CreateThread(
        [](void* self) {
            auto* host = static_cast<Host*>(self);
            host->m_audioOpened = host->m_audio.open();
            host->m_audioAnswered.store(true, std::memory_order_release);
            return 0;
        },
        "audio open", this);
    // Where no thread can start (a page without threads), the device opens here.
    if (!m_audioThread) {
        m_audioOpened = m_audio.open();
        m_audioAnswered.store(true, std::memory_order_release);
    }
}

void Host::takeAudio(Engine& engine) {
    if (m_audioTaken || !m_audioAnswered.load(std::memory_order_acquire)) return;
    m_audioTaken = true;
    if (m_audioThread) SDL_WaitThread(m_audioThread, nullptr);
    m_audioThread = nullptr;
    if (!m_audioOpened) {
        engine.log().warning("audio: no audio device (" + m_audioOpened.error() + "); running silently");
        return;
    }
    engine.audio().setOutput([this](const std::string& clip, float volume) { m_audio.play(clip, volume); });
}

bool Host::present(Engine& engine) {
    takeAudio(engine);
    int w = engine.screen().width(), h = engine.screen().height();
    if (!m_offscreen && (w != m_width || h != m_height)) {
        m_window.resize(w, h);
        m_width = w;
        m_height = h;
        reportSize(engine);
    }
    const long drawnBefore = renderer().framesDrawn();
    if (!m_offscreen && drawnBefore == 0) {
        int dw = 0, dh = 0;
        m_window.drawableSize(dw, dh);
        m_renderer->offerSurface(dw, dh);
    }
    m_renderer->draw(engine);
    const bool drawn = m_renderer->framesDrawn() != drawnBefore;
    if (!m_offscreen && (drawn || m_uncovered)) {
        int dw = 0, dh = 0;
        m_window.drawableSize(dw, dh);
        // A software rasterizer's swap copies the whole picture to the window and waits for no
        // refresh (the loop paces the frames). Where the window can show a part of its back
        // buffer, a frame there is drawn into it and shown only where it changed, the rest kept
        // from the picture shown last. The driver looks up the window's size for its back buffer
        // only at the first drawing after a swap, so the first frame at a size is swapped, after
        // a swap of its own where parts were shown since the last one (the frame is drawn at the
        // new size then). The back buffer holds no known picture after a swap, so the next frame
        // is drawn whole; once it is shown the back buffer holds what the window shows, for as
        // long as the window lost nothing of it.
        if (m_window.showsParts() && m_renderer->softwareRasterizer()) {
            const bool swap = dw != m_swappedWidth || dh != m_swappedHeight;
            const bool keptLast = !swap && m_backShown && !m_uncovered;
            if (swap && m_partsShown) m_window.swap();
            const Renderer::PixelBox box = m_renderer->present(dw, dh, keptLast);
            m_backShown = false;
            if (swap) {
                m_window.swap();
                m_swappedWidth = dw;
                m_swappedHeight = dh;
                m_partsShown = false;
            } else {
                m_partsShown = true;
                if (!m_window.showPart(box.x, box.y, box.w, box.h)) {
                    m_swappedWidth = m_swappedHeight = 0;  // the next frame is swapped, and shown even if unchanged
                    m_uncovered = true;
                    return drawn;
                }
                m_backShown = true;
            }
        } else {
            m_renderer->present(dw, dh);
            m_window.swap();
        }
        m_uncovered = false;
    }
    return drawn;
}

int Host::pumpEvents(Engine& engine, bool interactive) {
    SDL_Event event;
    Input& input = engine.input();
    // A back key let go before any frame saw it held is let go now, after one frame has.
    if (m_escapeReleaseWaits) input.setKeyHeld(Key::Escape, false);
    m_escapeReleaseWaits = m_escapeUnseen = false;
    int h = engine.screen().height();
    auto pixel = [&](float x, float y) { return Vec2(x, static_cast<float>(h) - y); };
    int events = 0;
    while (SDL_PollEvent(&event)) {
        ++events;
        switch (event.type) {
            case SDL_QUIT: m_closed = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) m_closed = true;
                // What the window showed may be gone: the next frame shows it again.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_RESTORED)
                    m_uncovered = true;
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
            case SDL_TEXTINPUT:
                if (m_textInput) input.typeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                if (m_textInput && event.key.keysym.sym == SDLK_BACKSPACE) input.eraseText();
                if (m_textInput && !event.key.repeat &&
                    (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
                    input.submitText();
                if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) {
                    input.setKeyHeld(Key::Escape, true);
                    m_escapeUnseen = true;
                }
                break;
            case SDL_KEYUP:
                // The back key is polled as held: a press and release between two frames (a
                // quick tap) still holds it for one frame.
                if (event.key.keysym.sym != SDLK_ESCAPE) break;
                if (m_escapeUnseen) m_escapeReleaseWaits = true;
                else input.setKeyHeld(Key::Escape, false);
                break;
            default: break;
        }
    }
    if (interactive) m_mouse.frame(input);
    // The keyboard follows what the frame before asked: on a phone SDL shows or hides the
    // on-screen keyboard; on the desktop the physical keyboard's text comes as SDL_TEXTINPUT.
    const bool wanted = interactive && input.textInputWanted();
    if (wanted != m_textInput) {
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
        m_textInput = wanted;
    }
    return events;
}

void Host::waitForEvent(double seconds) {
    if (seconds <= 0) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0)));
}

double Host::refreshRate() const {
    SDL_DisplayMode mode{};
    if (m_window.displayMode(mode) && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60.0;
}

Renderer& Host::renderer() {
    if (!m_renderer) {
        m_renderer = std::make_unique<Renderer>(builtPictureFolder(), m_samples, &m_prefetch, m_programFolder);
        m_renderer->setRedrawUnchanged(m_redrawUnchanged);
        if (m_atlasLevels.valid()) m_renderer->setGlyphAtlasLevels(std::move(m_atlasLevels));
        if (m_log)
            m_log->info("renderer: " + m_renderer->deviceName() + ", " +
                        (m_renderer->samples() > 0 ? std::to_string(m_renderer->samples()) + " samples per pixel"
                                                   : std::string("single-sampled, 3D edges smoothed")));
    }
    return *m_renderer;
}

}  // namespace survexa::render
