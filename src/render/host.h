#pragma once
// The rendering host: an SDL window (or SDL's offscreen video driver) with an OpenGL ES 3.0
// context, the renderer that draws the engine's frames into it, the window's events fed to the
// engine's input, and the audio output. What a run does with them is the app's.
#include <SDL.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "render/audio_output.h"
#include "render/gl_window.h"
#include "render/mip_chain.h"
#include "render/mouse_drag.h"
#include "render/picture_decode.h"
#include "render/renderer.h"

namespace survexa {
class Engine;
class Log;
}  // namespace survexa

namespace survexa::render {

class Host {
public:
    // `samples` and `redrawUnchanged` are handed to the renderer (see Renderer).
    Host(Surface surface, int samples, bool redrawUnchanged);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Starts the video; fails with a reason (no display, for example).
    Status startVideo();
    // Opens the window or the offscreen surface; fails with a reason.
    Status open(int width, int height);

    // Starts decoding the pictures the engine's scenes show now, on a worker thread; the
    // renderer takes them when it first draws them.
    void prefetchPictures(Engine& engine);
    // Says how large the window is (it follows the screen's orientation).
    void reportSize(Engine& engine);
    // Plays the engine's sounds on the audio device (offscreen runs are silent). The device opens
    // on a worker thread (reaching a sound server can take a while); the engine keeps the clips
    // played meanwhile, and a frame shown after the device is open hands it to the engine.
    void openAudio(Engine& engine);
    // Draws the engine's frame and shows it; follows the screen's orientation. A frame that
    // shows just what the window shows already is neither drawn nor shown again (unless the
    // window was uncovered meanwhile). Returns whether a new frame was shown.
    bool present(Engine& engine);
    // Feeds window events to the engine. With `interactive` false (a script or the demo drives
    // the app) the learner's input is ignored, but closing the window still ends the run.
    // Typed text is taken while a behaviour asks for it (see Input::setTextInputWanted).
    // Returns how many events there were.
    int pumpEvents(Engine& engine, bool interactive);
    // Waits until an event arrives or `seconds` have passed, without taking the event.
    void waitForEvent(double seconds);
    // The display's refresh rate in frames a second (60 where the display does not say).
    double refreshRate() const;

    bool closed() const { return m_closed; }
    bool offscreen() const { return m_offscreen; }
    // The glyph atlas's levels, made ahead on a worker thread; handed to the renderer.
    void setGlyphAtlasLevels(std::future<std::vector<MipLevel>> levels) { m_atlasLevels = std::move(levels); }
    // Where the renderer says what it draws with when it is made, and the window its size.
    void logTo(Log& log) { m_log = &log; }
    // Where the renderer keeps its programs (empty: nowhere); chosen before the GL context.
    void keepProgramsIn(std::string folder) { m_programFolder = std::move(folder); }
    // Made at the first frame, once the window's context is current.
    Renderer& renderer();

private:
    Surface surface() const { return m_offscreen ? Surface::Offscreen : Surface::Window; }
    // Once the audio device has opened (or failed to), hands it to the engine (or says why not).
    void takeAudio(Engine& engine);

    bool m_offscreen;
    int m_samples;
    bool m_redrawUnchanged;
    std::future<std::vector<MipLevel>> m_atlasLevels;  // handed to the renderer when it is made
    GlWindow m_window;
    PicturePrefetch m_prefetch;  // outlives the renderer, which takes pictures from it
    std::unique_ptr<Renderer> m_renderer;
    Log* m_log = nullptr;
    std::string m_programFolder;
    AudioOutput m_audio;
    // The audio device opens on an SDL thread (SDL frees what it keeps for a thread of its own
    // when it ends); the host waits for it before the device closes and the video stops.
    SDL_Thread* m_audioThread = nullptr;
    std::atomic<bool> m_audioAnswered{false};
    Status m_audioOpened;
    bool m_audioTaken = true;
    int m_width = 0, m_height = 0;
    bool m_closed = false;
    bool m_uncovered = false;  // the window was uncovered: the next frame is shown whatever it draws
    // Where frames are shown in parts (see present): the drawable size of the last swap, and
    // whether the back buffer holds what the window shows.
    int m_swappedWidth = 0, m_swappedHeight = 0;
    bool m_backShown = false;
    bool m_partsShown = false;  // a part was shown (or refused) since the last swap
    bool m_finger = false;
    SDL_FingerID m_fingerId = 0;
    MouseDrag m_mouse;                  // the mouse as a finger on the screen
    bool m_escapeUnseen = false;        // the back key went down after the last frame
    bool m_escapeReleaseWaits = false;  // and was let go before a frame saw it
    bool m_textInput = false;           // SDL delivers typed text (a phone shows its keyboard)
};

}  // namespace survexa::render
