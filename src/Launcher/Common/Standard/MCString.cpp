/*
 * Implements the in-place editing methods of MCString and the free helpers for joining and
 * splitting text. The editing methods return the string itself so that calls can be chained, and
 * both path separators count as equal wherever an ending is tested.
 */
#include "Launcher/Common/Standard/MCString.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Independent of the locale; bytes outside A to Z pass unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

namespace mcstr {

bool EndsWithSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

// An empty left gives right unchanged, so a relative name does not turn into an absolute one.
std::string JoinSlash(const std::string& left, const std::string& right) {
    if (left.empty() || EndsWithSeparator(left)) return left + right;
    return left + "/" + right;
}

std::vector<std::string> SplitSkippingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // "a,,b," split at "," gives "a" and "b". When no separator is left, end becomes the text size
    // and start moves past it, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace mcstr

MCString& MCString::AppendSeparator(bool slash) {
    if (!mcstr::EndsWithSeparator(*this)) push_back(slash ? '/' : '\\');
    return *this;
}

MCString& MCString::TrimSeparator() {
    if (mcstr::EndsWithSeparator(*this)) pop_back();
    return *this;
}

MCString& MCString::ToLower() {
    for (char& c : *this) c = LowerAscii(c);
    return *this;
}

MCString& MCString::ReplaceAll(const std::string& from, const std::string& to) {
    if (from.empty()) return *this;
    // Replacing the first occurrence again and again: a new first occurrence can begin at most
    // from.size() - 1 bytes before the end of the last replacement's start. When to holds from,
    // that would never end, so the scan then moves past each replacement.
    const bool grows = to.find(from) != std::string::npos;
    size_t pos = find(from);
    while (pos != npos) {
        replace(pos, from.size(), to);
        size_t next;
        // Stepping back finds matches formed by the replacement: with "xx" replaced by "x",
        // "axxxb" becomes "axxb" and then "axb".
        if (grows)
            next = pos + to.size();
        else
            next = pos >= from.size() - 1 ? pos - (from.size() - 1) : 0;
        pos = find(from, next);
    }
    return *this;
}

MCString& MCString::StripSuffix(const std::string& suffix) {
    // An empty suffix would match forever.
    if (suffix.empty()) return *this;
    while (size() >= suffix.size() && compare(size() - suffix.size(), suffix.size(), suffix) == 0)
        erase(size() - suffix.size());
    return *this;
}

// Compared as unsigned bytes, so values from 0x80 up sort after ASCII whether or not char is
// signed. When one text begins the other, the shorter comes first.
int MCString::CompareNoCase(const std::string& text) const {
    const size_t n = size() < text.size() ? size() : text.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(LowerAscii((*this)[i]));
        const unsigned char b = static_cast<unsigned char>(LowerAscii(text[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (size() == text.size()) return 0;
    return size() < text.size() ? -1 : 1;
}

MCString& MCString::AppendInt(long long value) {
    append(std::to_string(value));
    return *this;
}

MCString& MCString::Format(const char* format, ...) {
    char buffer[1024];
    if (!format) {
        clear();
        return *this;
    }
    va_list args;
    va_start(args, format);
    // Formatting goes to a separate buffer, so an argument may point into this string's own text.
    // A null format or a formatting error leaves the string empty.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) buffer[0] = '\0';
    assign(buffer);
    return *this;
}
