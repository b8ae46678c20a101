#pragma once
// Names of the code addresses of a backtrace: function and source line from the program's own
// debug information (libdw), so a crash report reads without the build at hand. Not for signal
// context: the crash reporter calls it from its forked copy.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Captures the return addresses of the calling thread (at most 'max'); safe in signal context
// once a backtrace was taken before (the crash handlers take one at installation).
int CaptureFrames(void** frames, int max);

// One line per address: "#n 0x... function (file:line)"; parts that cannot be found are left out
// (a bare address when nothing is known). Return addresses after the first are looked up one byte
// back, inside the calling instruction.
std::vector<std::string> SymboliseFrames(void* const* frames, int count);

// Appends "backtrace with source lines:" and the symbolised lines to the file at realPath,
// without following a link there; the names are read on a thread of its own. False when the file
// could not be written.
bool AppendSymbolisedFrames(const char* realPath, void* const* frames, int count);

}  // namespace plat
