/*
 * Formats a failed step into one message and returns the exception; throwing is left to the
 * caller.
 */
#include "Launcher/Common/Standard/MCException.h"

#include "Launcher/Common/Standard/MCString.h"

#include <cstring>

MCException MCException::Failed(const char* file, int line, const char* step, const std::string& detail) {
    const char* name = file ? file : "";
    // "a/b/X.cpp" becomes "X.cpp"; a name without '/' stays whole.
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    MCString text;
    text.Format("%s:%d failed to %s\n=>%s\n", name, line, step ? step : "", detail.c_str());
    return MCException(0, text);
}
