#include "app/base/TamFormat.h"

#include <algorithm>

namespace tam {

uint32_t TamHash(const char* name, size_t length) {
    const auto at = [name](size_t i) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i]))); };
    uint32_t h = 5381;
    size_t i = 0;
    // Four bytes a step, h * 33^4 + c0 * 33^3 + c1 * 33^2 + c2 * 33 + c3: the same sum, with one
    // multiply on the chain from step to step instead of four (every archive open hashes its name).
    for (; i + 4 <= length; i += 4)
        h = h * 1185921u + at(i) * 35937u + at(i + 1) * 1089u + at(i + 2) * 33u + at(i + 3);
    for (; i < length; ++i) h = h * 33u + at(i);
    return h;
}

std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string DirectoryPathOf(const std::string& dataPath) {
    const size_t lastSep = dataPath.find_last_of("\\/");
    const size_t nameStart = lastSep == std::string::npos ? 0 : lastSep + 1;
    const size_t dot = dataPath.find_last_of('.');
    std::string base = (dot != std::string::npos && dot >= nameStart) ? dataPath.substr(0, dot) : dataPath;
    return base + ".tel";
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool ParseConfigLine(const std::string& line, std::string& key, std::string& file, std::string& folder) {
    size_t i = 0;
    // The line's text ends at a NUL, as a text does: whatever follows it is not read.
    const size_t n = std::min(line.size(), line.find('\0'));
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) return false;
    const char first = line[i];
    if (first == '#' || first == '\r' || first == '\n' || first == '\0') return false;

    const size_t keyStart = i;
    while (i < n && line[i] != ' ' && line[i] != '=' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') ++i;
    key = line.substr(keyStart, i - keyStart);
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n || line[i] != '=') return false;
    ++i;
    while (i < n && IsBlank(line[i])) ++i;

    const size_t fileStart = i;
    while (i < n && line[i] != ' ' && line[i] != ':' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') ++i;
    file = line.substr(fileStart, i - fileStart);
    while (i < n && IsBlank(line[i])) ++i;

    folder.clear();
    if (i < n && line[i] == ':') {
        ++i;
        while (i < n && IsBlank(line[i])) ++i;
        std::string rest = line.substr(i, n - i);
        size_t cut = rest.find('\n');
        if (cut == std::string::npos) cut = rest.find('\r');
        if (cut == std::string::npos) cut = rest.find('\f');
        if (cut == std::string::npos) cut = rest.find('\0');
        folder = cut == std::string::npos ? rest : rest.substr(0, cut);
    }
    // A line without a key would capture every path; one without a file names no archive.
    if (key.empty() || file.empty()) return false;
    key = LowerCase(key);
    file = LowerCase(file);
    folder = LowerCase(folder);
    return true;
}

bool NextLine(const std::vector<uint8_t>& bytes, size_t& pos, std::string& line) {
    if (pos >= bytes.size()) return false;
    size_t end = pos;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    line.assign(reinterpret_cast<const char*>(bytes.data()) + pos, end - pos);
    pos = end + 1;
    return true;
}

}  // namespace tam
