#pragma once
// The X server's own report of a pointer button. SDL hands the window's X events on as system
// events just before it reads them itself, and its own button events keep neither the server's
// time nor the event's position: they take the time and the place at which SDL came to read them,
// which on a slow frame are far from when and where the person clicked.
#include <cstdint>

namespace plat {

struct XButtonReport {
    bool press = false;
    int button = 0;     // X numbering: 1 left, 2 middle, 3 right, 4-7 the wheels, 8 and 9 the side buttons
    int x = 0, y = 0;   // in the event's window
    uint32_t time = 0;  // server milliseconds; 0 (CurrentTime) for an event sent without one
};

// True with the report when sysWmMessage (an SDL_SysWMmsg*) holds an X button press or release
// made in sdlWindow (an SDL_Window*).
bool ReadXButtonEvent(const void* sysWmMessage, void* sdlWindow, XButtonReport& out);

}  // namespace plat
