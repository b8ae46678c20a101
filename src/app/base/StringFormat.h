#pragma once
// printf-style formatting into a string of whatever length the text needs (no fixed buffer).
#include <cstdarg>
#include <string>

std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a variadic caller's arguments (args is left as it was handed over).
std::string StringFormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
