/*
 * Formats in two vsnprintf passes, one to measure and one to write, each on its own copy of the
 * arguments because a pass uses them up; an empty or failed measurement gives an empty string.
 */
#include "app/base/StringFormat.h"

#include <cstdio>

std::string StringFormatV(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (needed > 0) {
        // One extra byte for the terminator: "abc" takes 4, then shrinks to 3.
        text.resize(size_t(needed) + 1);
        va_list write;
        va_copy(write, args);
        std::vsnprintf(text.data(), text.size(), format, write);
        va_end(write);
        text.resize(size_t(needed));
    }
    return text;
}

std::string StringFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = StringFormatV(format, args);
    va_end(args);
    return text;
}
