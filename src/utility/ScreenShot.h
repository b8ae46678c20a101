#pragma once
// Screenshots: the picture of the frame, written to "KavelScreenShot" in the user's documents
// folder under a name made from the local time, as JPEG or BMP by the game options' switches.
#include "platform/Clock.h"

#include <string>

namespace gfx {
class RenderDevice;
}

// "kavel%02d%02d%02d%02d%02d%03d" with month, day, hour, minute, second and milliseconds, and the
// extension ".jpg" or ".bmp".
std::string ScreenShotFileName(const plat::LocalTime& time, bool jpeg);

// Writes the back buffer of the engine's device. path receives the file written (empty when there
// is no documents folder; unchanged when the picture could not be read). Errors of the write are
// not reported: the player sees no file.
void SaveScreenShot(std::string& path);
// The same from the given device.
void SaveScreenShotFrom(gfx::RenderDevice* device, std::string& path);
