#pragma once
// The engine's error report, sent to the game as a bug report with the subject "Resource Failed!".
// One switch point: the engine error object takes this place once it exists.
#include <string>

namespace nuvor {
std::string FormatEngineError(int code, const char* description, const char* function, const char* file, long line);
void ReportEngineError(int code, const char* description, const char* function, const char* file = "",
                       long line = 0);
}  // namespace nuvor
