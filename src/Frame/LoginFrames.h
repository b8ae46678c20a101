#pragma once
// Registers the system and gate frames with the frame manager, each only where no creator is
// registered for its kind yet. The application calls it when it creates the frame manager.
void RegisterLoginFrames();
