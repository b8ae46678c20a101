/*
 * Fills placeholders in a text. The brace helpers end in ReplacePlaceholder, which swaps the first
 * match only, while FillPlaces walks the text once and takes its values in order.
 */
#include "Text/Placeholders.h"

void ReplacePlaceholder(const std::string& text, const std::string& placeholder, const std::string& replacement,
                        std::string& out) {
    const size_t at = text.find(placeholder);
    if (at == std::string::npos) return;
    // The right side is built in full before the assignment, so out may be the same string as
    // text.
    out = text.substr(0, at) + replacement + text.substr(at + placeholder.size());
}

void ReplaceBraceZero(const std::string& text, const std::string& replacement, std::string& out) {
    ReplacePlaceholder(text, "{0}", replacement, out);
}

void ReplaceBraceZeroWithNumber(const std::string& text, int number, std::string& out) {
    ReplaceBraceZero(text, std::to_string(number), out);
}

std::string FillPlaces(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' at the very end has no letter after it and is copied plainly. With the single
        // value 5, "%d%% %s" becomes "5% %s".
        if (text[i] == '%' && i + 1 < text.size()) {
            const char c = text[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((c == 'd' || c == 's') && next < values.size()) {
                out += values[next++];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
