#pragma once
// Requests to the client's window-picture tool (the developer shortcut of src/devtools/WindowShots.h)
// through its folder, relative to root.
#include "support/ClientProcess.h"

#include <string>

namespace kit {

// Turns content switches of the session's own tag on ("217") or off ("-217"); true once applied.
bool SwitchContents(const TempDataRoot& root, const std::string& folder, ShownClient& client, const std::string& list);
// Asks for a picture of window id as it stands now (or of the rectangle "X Y W H" given); true once
// taken, false when the window did not show.
bool ShootWindow(const TempDataRoot& root, const std::string& folder, ShownClient& client, int id,
                 const std::string& rect = "");
// Where the last picture of window id was taken and its size (its line in shots/windows.txt, shots
// the folder's full path); false without one.
bool ShotPlace(const std::string& shots, int id, int& x, int& y, int& width, int& height);

}  // namespace kit
