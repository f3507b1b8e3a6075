// The floor for the rendered figures: a bare program that opens an SDL2 OpenGL ES 3.0 context
// of the app's portrait size without a window on screen (or, with --window, in a window shown on
// the display, as the app opens its own), clears and presents frames, and quits.
//   bench_bare_gl [--frames N] [--size WxH] [--mark] [--window]
// With N = 1 (the default) it is the cold-start floor: exec, context, one cleared frame, exit.
// With --mark it prints "frame" on standard output once the first frame is finished, so that
// the time from exec to the first frame can be told apart from the time to exit.
// With a larger N the difference to N = 1 gives the steady clear-and-present frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/gl.h"
#include "render/rasterizer_threads.h"

using namespace survexa::render;

int main(int argc, char** argv) {
    long frames = 1;
    int width = 540, height = 960;
    bool mark = false, shown = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--mark")) mark = true;
        else if (!std::strcmp(argv[i], "--window")) shown = true;
        else {
            std::fprintf(stderr, "usage: bench_bare_gl [--frames N] [--size WxH] [--mark] [--window]\n");
            return 2;
        }
    }
    if (!shown && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_gl: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The rasterizer's threads as the app fits them to its frame, for a side-by-side figure.
    survexa::render::fitRasterizerThreads(width, height);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
    if (!window) {
        std::fprintf(stderr, "bench_bare_gl: SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "bench_bare_gl: SDL_GL_CreateContext: %s\n", SDL_GetError());
        return 1;
    }
    if (auto loaded = loadGlFunctions(SDL_GL_GetProcAddress); !loaded) {
        std::fprintf(stderr, "bench_bare_gl: %s\n", loaded.error().c_str());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    for (long i = 0; i < frames; ++i) {
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        // Without a display the swap does not wait for the frame; finishing it makes every
        // frame really drawn, as presenting it on a screen would.
        glFinish();
        if (mark && i == 0) {
            std::fputs("frame\n", stdout);
            std::fflush(stdout);
        }
    }
    // Reading one pixel back makes sure the last frame was really drawn.
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return pixel[3] == 255 ? 0 : 1;
}
