#pragma once
// printf-style formatting into a string of whatever length the text needs (no fixed buffer).
#include <string>

std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
