/*
 * Subtracts the window's desktop position from the global mouse position; a cursor outside it
 * still answers true, with out-of-range coordinates.
 */
#include "platform/gfx/CursorQuery.h"

#include <SDL2/SDL.h>

namespace gfx {

bool CursorInWindow(void* window, int& x, int& y) {
    x = y = 0;
    if (!window) return false;
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(static_cast<SDL_Window*>(window), &wx, &wy);
    x = gx - wx;
    y = gy - wy;
    return true;
}

}  // namespace gfx
