#pragma once
// The trace entry of the engine and of the main loop. Its body is empty in the client: traces are
// formatted nowhere and cost nothing. Kept so callers say what they would trace.
inline void NuvorTrace(const char*, ...) {}
