#include "render/gl_window.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstring>
#include <string_view>

#include "render/gl.h"
#include "render/rasterizer_threads.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
// Xlib's macros that would stand for the engine's own names.
#undef Status
#undef None
#undef Bool
#endif

namespace survexa::render {

#if defined(SDL_VIDEO_DRIVER_X11)
struct GlWindow::PartCopy {
    using Copy = void (*)(Display*, XID drawable, int x, int y, int width, int height);
    using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
    using Sync = int (*)(Display*, int discard);
    Copy copy = nullptr;
    SetErrorHandler setErrorHandler = nullptr;
    Sync sync = nullptr;
    Display* display = nullptr;
    XID drawable = 0;
};

namespace {

// Set by the error handler that is in place while a part is copied (Xlib's handler has no room
// for data of its own).
bool xRefused = false;

int noteRefusal(Display*, XErrorEvent*) {
    xRefused = true;
    return 0;
}

}  // namespace
#else
struct GlWindow::PartCopy {};
#endif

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

// Whether the space-separated list `names` holds `name`.
[[maybe_unused]] bool listed(const char* names, std::string_view name) {
    if (!names) return false;
    std::string_view rest = names;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

}  // namespace

GlWindow::GlWindow() = default;

GlWindow::~GlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

Status GlWindow::startVideo(Surface surface) {
    if (m_sdl) return {};
    m_surface = surface;
    if (offscreen()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touch events are handled as touches; no mouse events are made up from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Failure{std::string("cannot start the video: ") + SDL_GetError()};
    }
    m_sdl = true;
    // Without a display SDL falls back to a driver that shows nothing; a window asked for is then
    // an error, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!offscreen() && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
        return Failure{std::string("cannot start the video: SDL has only its ") + driver + " driver here"};
    }
    return {};
}

Status GlWindow::open(Surface surface, int width, int height) {
    if (auto started = startVideo(surface); !started) return started;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffer; the window needs no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    fitRasterizerThreads(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen() ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m_window = SDL_CreateWindow("Survexa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        return Failure{std::string("cannot open a window: ") + SDL_GetError()};
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        return Failure{std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError()};
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    if (auto loaded = loadGlFunctions(SDL_GL_GetProcAddress); !loaded) return Failure{loaded.error()};
    keepDriversLoaded();
    if (!offscreen()) SDL_GL_SetSwapInterval(1);  // vsync paces the window's frames
    if (!offscreen()) findPartCopy();
    return {};
}

void GlWindow::findPartCopy() {
    m_partCopy.reset();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL makes the context with GLX or with EGL; it is GLX's when GLX draws into this window.
    using CurrentDrawable = XID (*)();
    using Extensions = const char* (*)(Display*, int);
    auto currentDrawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<PartCopy::Copy>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    Display* display = info.info.x11.display;
    if (!currentDrawable || !extensions || !copy || currentDrawable() != info.info.x11.window) return;
    // GLX hands out an entry for any of its functions; the driver's list says whether it works.
    if (!listed(extensions(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return;
    // A copy the X server refuses is an X error, which ends the program unless a handler takes
    // it: Xlib's own functions (SDL loaded the library) put one in place around each copy.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    auto part = std::make_unique<PartCopy>();
    part->setErrorHandler = reinterpret_cast<PartCopy::SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    part->sync = reinterpret_cast<PartCopy::Sync>(dlsym(xlib, "XSync"));
    dlclose(xlib);  // SDL holds the library
    if (!part->setErrorHandler || !part->sync) return;
    part->copy = copy;
    part->display = display;
    part->drawable = info.info.x11.window;
    m_partCopy = std::move(part);
#endif
}

void GlWindow::resize(int width, int height) {
    if (!m_window) return;
    int x = 0, y = 0, oldWidth = 0, oldHeight = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &oldWidth, &oldHeight);
    SDL_SetWindowSize(m_window, width, height);
    if (offscreen()) return;
    // The turned window keeps its centre where it was, moved as little as it takes to stay on
    // its display: a portrait window near a screen's edge would otherwise turn off the screen.
    int centreX = x + oldWidth / 2, centreY = y + oldHeight / 2;
    x = centreX - width / 2;
    y = centreY - height / 2;
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
        x = std::clamp(x, bounds.x, std::max(bounds.x, bounds.x + bounds.w - width));
        y = std::clamp(y, bounds.y, std::max(bounds.y, bounds.y + bounds.h - height));
    }
    SDL_SetWindowPosition(m_window, x, y);
}

void GlWindow::position(int& x, int& y) const {
    x = y = 0;
    if (m_window) SDL_GetWindowPosition(m_window, &x, &y);
}

void GlWindow::size(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GetWindowSize(m_window, &width, &height);
}

void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
}

bool GlWindow::displayMode(SDL_DisplayMode& mode) const {
    if (!m_window) return false;
    int display = SDL_GetWindowDisplayIndex(m_window);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
}

void GlWindow::swap() {
    if (m_window && !offscreen()) SDL_GL_SwapWindow(m_window);
}

bool GlWindow::showPart(int x, int y, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!m_partCopy || width <= 0 || height <= 0) return true;
    PartCopy& p = *m_partCopy;
    xRefused = false;
    const XErrorHandler previous = p.setErrorHandler(noteRefusal);
    p.copy(p.display, p.drawable, x, y, width, height);
    p.sync(p.display, 0);  // the copy's answer is in before the handler is put back
    p.setErrorHandler(previous);
    return !xRefused;
#else
    (void)x, (void)y, (void)width, (void)height;
    return true;
#endif
}

}  // namespace survexa::render
