#pragma once
// Registers the system and gate frames with the frame manager. The client registers them at
// start-up; calling it again changes nothing.
void RegisterLoginFrames();
