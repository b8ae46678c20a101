#pragma once
// Writers of the word-filter list "curse.cdf" in its two forms, straight from the file's layout:
// wide = the float 1.0, then UTF-16 units, each shifted down by the wide offset except the units
// 8, 9, 10, 13 and 32; narrow = bytes shifted down by the narrow offset except carriage return.
// Words are separated by line feeds.
#include "Text/CurseFilter.h"
#include "LeBytes.h"

#include <string>
#include <vector>

namespace kit {

inline std::string CurseFileWide(const std::vector<std::u16string>& words, char16_t separator = u'\n') {
    LeBytes out;
    out.Bytes(std::string("\x00\x00\x80\x3F", 4));
    for (const std::u16string& word : words) {
        for (char16_t c : word) {
            const bool raw = c == 8 || c == 9 || c == 10 || c == 13 || c == 32;
            out.U16(raw ? uint16_t(c) : uint16_t(uint16_t(c) - CCurseFilter::kWideOffset));
        }
        const bool rawSep = separator == 9 || separator == 10 || separator == 13 || separator == 32;
        out.U16(rawSep ? uint16_t(separator) : uint16_t(uint16_t(separator) - CCurseFilter::kWideOffset));
    }
    return out.Str();
}

// Narrow words are bytes of the system's code page.
inline std::string CurseFileNarrow(const std::vector<std::string>& words, char separator = '\n') {
    std::string out;
    auto put = [&out](char c) {
        out.push_back(c == '\r' ? c : char(uint8_t(uint8_t(c) - CCurseFilter::kNarrowOffset)));
    };
    for (const std::string& word : words) {
        for (char c : word) put(c);
        put(separator);
    }
    return out;
}

}  // namespace kit
