#include "render/gl_window.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstring>

#include "render/gl.h"

namespace survexa::render {

namespace {

// Marks the GL modules that the context brought in (SDL's EGL and GL ES libraries, the driver)
// as never to be unloaded. SDL unloads the libraries and EGL its driver when the last window
// closes; kept in memory, they are not read again for the next window, and the leak checker of
// the sanitizer build can name their own leftovers (which it otherwise reports as coming from an
// unknown module, beside the program's).
void keepDriversLoaded() {
#ifndef __EMSCRIPTEN__  // a page loads no driver modules
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !std::strstr(name, ".so")) return 0;
            for (const char* part : {"/dri/", "libEGL", "libGLES", "libGLdispatch", "libglapi", "libgbm"})
                if (std::strstr(name, part)) {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

GlWindow::~GlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

bool GlWindow::startVideo(Surface surface, std::string& why) {
    if (m_sdl) return true;
    m_surface = surface;
    if (offscreen()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touch events are handled as touches; no mouse events are made up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("cannot start the video: ") + SDL_GetError();
        return false;
    }
    m_sdl = true;
    // Without a display SDL falls back to a driver that shows nothing; a window asked for is then
    // an error, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!offscreen() && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
        why = std::string("cannot start the video: SDL has only its ") + driver + " driver here";
        return false;
    }
    return true;
}

bool GlWindow::open(Surface surface, int width, int height, std::string& why) {
    if (!startVideo(surface, why)) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffer; the window needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen() ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m_window = SDL_CreateWindow("Survexa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        why = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    if (auto loaded = loadGlFunctions(SDL_GL_GetProcAddress); !loaded) {
        why = loaded.error();
        return false;
    }
    keepDriversLoaded();
    if (!offscreen()) SDL_GL_SetSwapInterval(1);  // vsync paces the window's frames
    return true;
}

void GlWindow::resize(int width, int height) {
    if (m_window) SDL_SetWindowSize(m_window, width, height);
}

void GlWindow::size(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GetWindowSize(m_window, &width, &height);
}

void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void GlWindow::swap() {
    if (m_window && !offscreen()) SDL_GL_SwapWindow(m_window);
}

}  // namespace survexa::render
