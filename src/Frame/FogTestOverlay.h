#pragma once
// The fog test overlay, a developer aid of the game and character screens: while it is on, the number
// keys, Insert and Delete change the device's fog in place, the values show in the top right corner,
// and Print Screen writes them to "print_fog.txt" in the user's data folder and ends the test.
#include <string>

void SetFogTestMode(bool on);
bool IsFogTestMode();
// One step of the overlay; its users call it once per displayed frame while the mode is on.
void DrawFogTestOverlay();
// The file the values are written to.
std::string FogTestOutputPath();
