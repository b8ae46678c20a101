#pragma once
// The Shockwave Flash control's library, loaded by name once before main and freed at exit.
// The control exists only on Windows, so here the handle stays null and the Flash movie
// textures take their "library missing" path; the client starts without it.
constexpr char kFlashControlLibraryName[] = "flash10c.ocx";

// Process-wide handle of the control's library; null when it is missing.
void* FlashControlModule();
