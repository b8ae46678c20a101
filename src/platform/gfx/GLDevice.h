#pragma once
// The OpenGL 3.3 core backend of the render device, on an SDL2 window made with SDL_WINDOW_OPENGL.
// The fixed-function states the engine sets (lighting, fog, texture stages, alpha test and blend)
// are carried out by one shader program of our own.
#include "platform/gfx/RenderDevice.h"

#include <memory>

namespace gfx {

std::unique_ptr<RenderDevice> CreateGLDevice();

// A window of its own, for tools and tests that run the device without the game window.
// Returns an opaque SDL_Window* (null when no display is available).
void* OpenGLTestWindow(int width, int height);
void CloseGLTestWindow(void* window);

}  // namespace gfx
