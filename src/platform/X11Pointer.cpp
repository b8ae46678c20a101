// Compiled on its own (cmake/unity-exclude.txt): the X headers define macros such as None, Status
// and Bool that would reach the other sources of a unity batch.
#include "platform/X11Pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat {

bool ReadXButtonEvent(const void* sysWmMessage, void* sdlWindow, XButtonReport& out) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const auto* msg = static_cast<const SDL_SysWMmsg*>(sysWmMessage);
    if (!msg || msg->subsystem != SDL_SYSWM_X11 || !sdlWindow) return false;
    const XEvent& event = msg->msg.x11.event;
    if (event.type != ButtonPress && event.type != ButtonRelease) return false;
    // Another window of the process (a second SDL window) keeps its own buttons.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.window != event.xbutton.window)
        return false;
    out.press = event.type == ButtonPress;
    out.button = int(event.xbutton.button);
    out.x = event.xbutton.x;
    out.y = event.xbutton.y;
    out.time = uint32_t(event.xbutton.time);
    return true;
#else
    (void)sysWmMessage;
    (void)sdlWindow;
    (void)out;
    return false;
#endif
}

}  // namespace plat
