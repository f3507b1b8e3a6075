#pragma once
// An SDL window with an OpenGL ES 3.0 context, or the same context without a window (SDL's
// offscreen video driver, through EGL) for screenshots on machines without a display.
#include <SDL.h>

#include <string>

#include "platform/result.h"

namespace survexa::render {

enum class Surface { Window, Offscreen };

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Starts SDL's video (quick: the GL driver is loaded with the window); fails with a reason,
    // such as no display.
    Status startVideo(Surface surface);
    // Opens the window and makes its context current, starting the video first if need be;
    // fails with a reason.
    Status open(Surface surface, int width, int height);
    // Resizes the window about its centre, kept inside its display.
    void resize(int width, int height);
    void size(int& width, int& height) const;
    void position(int& x, int& y) const;
    void drawableSize(int& width, int& height) const;
    // The mode of the display the window is on; false without a window.
    bool displayMode(SDL_DisplayMode& mode) const;
    void swap();
    bool offscreen() const { return m_surface == Surface::Offscreen; }

private:
    Surface m_surface = Surface::Window;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_sdl = false;
};

}  // namespace survexa::render
