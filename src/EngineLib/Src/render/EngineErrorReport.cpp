/*
 * Builds the error text and passes it to the game's bug report callback under key 0, with null
 * strings written as empty text.
 */
#include "EngineLib/Src/render/EngineErrorReport.h"

#include "EngineLib/Src/render/EngineCallbacks.h"

#include <cstdio>

namespace nuvor {

std::string FormatEngineError(int code, const char* description, const char* function, const char* file, long line) {
    std::string text =
        "An exception has been thrown!\r\n\r\n-----------------------------------\nDetails:\n"
        "-----------------------------------\r\nError #: ";
    text += std::to_string(code);
    text += "\r\nFunction: ";
    text += function ? function : "";
    text += "\r\nDescription: ";
    text += description ? description : "";
    text += ". ";
    // A line of 0, the default, ends the text after the description, so a file name given without
    // a line is left out.
    if (line > 0) {
        text += "\r\nFile: ";
        text += file ? file : "";
        text += "\r\nLine: ";
        text += std::to_string(line);
    }
    return text;
}

void ReportEngineError(int code, const char* description, const char* function, const char* file, long line) {
    ReportToGame(0, "Resource Failed!", FormatEngineError(code, description, function, file, line).c_str());
}

}  // namespace nuvor
