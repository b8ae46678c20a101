#pragma once
// The patch engine's string: a standard string with the few operations its path and name
// handling needs. Bytes are single-byte text; case rules cover ASCII letters only.
#include <string>
#include <vector>

class MCString : public std::string {
public:
    MCString() = default;
    MCString(const char* text) : std::string(text ? text : "") {}
    MCString(const std::string& text) : std::string(text) {}
    MCString(std::string&& text) : std::string(std::move(text)) {}
    MCString(const char* text, size_t length) : std::string(text, length) {}

    // Appends "/" (slash) or "\\" unless the text already ends with either; "" gets it too.
    MCString& AppendSeparator(bool slash);
    // Removes one trailing "/" or "\\".
    MCString& TrimSeparator();
    MCString& ToLower();
    // Replaces the first occurrence of from until none is left (from must not occur in to).
    MCString& ReplaceAll(const std::string& from, const std::string& to);
    // Removes suffix from the end for as long as the text ends with it.
    MCString& StripSuffix(const std::string& suffix);
    // Compares without regard to ASCII case: 0 when equal, else the sign of the first difference.
    int CompareNoCase(const std::string& text) const;
    MCString& AppendInt(long long value);
    // Formats into 1024 bytes at most (longer results are cut) and takes the result.
    MCString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

namespace mcstr {
// True when text ends with "/" or "\\".
bool EndsWithSeparator(const std::string& text);
// Left + "/" + right, the "/" left out when left already ends with a separator (or is empty).
std::string JoinSlash(const std::string& left, const std::string& right);
// The pieces of text between separators; empty pieces are skipped.
std::vector<std::string> SplitSkippingEmpty(const std::string& text, char separator);
}  // namespace mcstr
