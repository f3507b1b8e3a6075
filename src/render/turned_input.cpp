/*
 * Turns touch and mouse positions from the upright window's frame into the turned screen's, in an
 * SDL event filter, so events are already changed when the program polls them.
 */
#include "render/turned_input.h"

#include <SDL.h>

namespace survexa::render {
namespace {

// A share (x, y) of the upright window is the share (1 - y, x) of the turned screen.
int turnBack(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const float x = event->tfinger.x, y = event->tfinger.y;
            const float dx = event->tfinger.dx, dy = event->tfinger.dy;
            event->tfinger.x = 1.0f - y;
            event->tfinger.y = x;
            // Movements turn like positions but without the offset of 1, since a difference has no
            // origin.
            event->tfinger.dx = -dy;
            event->tfinger.dy = dx;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            const bool motion = event->type == SDL_MOUSEMOTION;
            SDL_Window* window = SDL_GetWindowFromID(motion ? event->motion.windowID : event->button.windowID);
            if (!window) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w <= 0 || h <= 0) break;
            Sint32& x = motion ? event->motion.x : event->button.x;
            Sint32& y = motion ? event->motion.y : event->button.y;
            // Both shares are taken before either write, as x and y refer into the event. In a
            // 400x800 window, a click at (100, 200) becomes (300, 200).
            const float sx = static_cast<float>(x) / static_cast<float>(w);
            const float sy = static_cast<float>(y) / static_cast<float>(h);
            x = static_cast<Sint32>((1.0f - sy) * static_cast<float>(w));
            y = static_cast<Sint32>(sx * static_cast<float>(h));
            break;
        }
        default: break;
    }
    // Nonzero keeps the event; zero would drop it.
    return 1;
}

}  // namespace

void turnInput(bool turned) { SDL_SetEventFilter(turned ? &turnBack : nullptr, nullptr); }

}  // namespace survexa::render
