#pragma once
// Where the mouse cursor is, in client pixels of a window (an opaque SDL_Window* handle).
namespace gfx {
// False (and 0, 0) without a window.
bool CursorInWindow(void* window, int& x, int& y);
}  // namespace gfx
