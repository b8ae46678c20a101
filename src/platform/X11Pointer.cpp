// Compiled on its own (cmake/unity-exclude.txt): the X headers define macros such as None, Status
// and Bool that would reach the other sources of a unity batch.
#include "platform/X11Pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat {

bool ReadXButtonEvent(const void* sysWmMessage, XButtonReport& out) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const auto* msg = static_cast<const SDL_SysWMmsg*>(sysWmMessage);
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = msg->msg.x11.event;
    if (event.type != ButtonPress && event.type != ButtonRelease) return false;
    out.press = event.type == ButtonPress;
    out.button = int(event.xbutton.button);
    out.x = event.xbutton.x;
    out.y = event.xbutton.y;
    out.time = uint32_t(event.xbutton.time);
    return true;
#else
    (void)sysWmMessage;
    (void)out;
    return false;
#endif
}

}  // namespace plat
