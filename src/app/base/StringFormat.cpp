#include "app/base/StringFormat.h"

#include <cstdarg>
#include <cstdio>

std::string StringFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        text.resize(size_t(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(needed));
    }
    va_end(args);
    return text;
}
