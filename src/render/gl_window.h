#pragma once
// An SDL window with an OpenGL ES 3.0 context, or the same context without a window (SDL's
// offscreen video driver, through EGL) for screenshots on machines without a display.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/result.h"

namespace survexa::render {

enum class Surface { Window, Offscreen };

class GlWindow {
public:
    GlWindow();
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
    // Whether showPart can show a part of the back buffer in the window without a swap (a GLX
    // window whose driver copies parts of its back buffer); the back buffer then keeps its picture.
    bool showsParts() const { return m_partCopy != nullptr; }
    // Shows the box of the back buffer (pixels, origin bottom-left) in the window as it is there;
    // the back buffer stays as it was. Only where showsParts() says so. False when the X server
    // refused the copy (the driver's back buffer is of another size than the box asks, as while
    // the window is being resized): a swap then shows the next frame.
    bool showPart(int x, int y, int width, int height);
    bool offscreen() const { return m_surface == Surface::Offscreen; }

private:
    // Finds the copy of a part of the back buffer, where the window's context offers it.
    void findPartCopy();

    Surface m_surface = Surface::Window;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_sdl = false;
    // The functions that copy a part of the back buffer to the window, with the window's X
    // connection and drawable (X's types stay in gl_window.cpp).
    struct PartCopy;
    std::unique_ptr<PartCopy> m_partCopy;
};

}  // namespace survexa::render
