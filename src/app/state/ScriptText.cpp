#include "app/state/ScriptText.h"

#include "platform/FileSystem.h"

#include <climits>
#include <cstdlib>

namespace KavelText {

namespace {
bool Inside(const std::string& text, int32_t start) {
    return start >= 0 && static_cast<size_t>(start) < text.size();
}
}  // namespace

int32_t CountOccurrences(const std::string& text, const std::string& pattern) {
    if (pattern.empty()) return 0;
    int32_t count = 0;
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + pattern.size())) ++count;
    return count;
}

void EraseAll(std::string& text, const std::string& pattern, int32_t start) {
    if (text.empty() || pattern.empty() || start < 0) return;
    const size_t from = static_cast<size_t>(start);
    for (size_t at = text.find(pattern, from); at != std::string::npos; at = text.find(pattern, from))
        text.erase(at, pattern.size());
}

int32_t ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement, int32_t start) {
    if (text.empty() || pattern.empty() || start < 0) return 0;
    int32_t count = 0;
    size_t at = text.find(pattern, static_cast<size_t>(start));
    while (at != std::string::npos) {
        text.erase(at, pattern.size());
        text.insert(at, replacement);
        ++count;
        at = text.find(pattern, at + replacement.size());
    }
    return count;
}

bool ExtractUntil(std::string& text, const std::string& marker, std::string& out, int32_t start, bool erase) {
    if (!Inside(text, start)) return false;
    const size_t from = static_cast<size_t>(start);
    const size_t at = text.find(marker, from);
    if (at == std::string::npos) return false;
    out = text.substr(from, at - from);
    if (erase) text.erase(from, at - from + marker.size());
    return true;
}

int32_t ExtractBetween(std::string& text, const std::string& opening, const std::string& closing, std::string& out,
                       int32_t start, bool erase) {
    if (!Inside(text, start)) return -1;
    const size_t open = text.find(opening, static_cast<size_t>(start));
    if (open == std::string::npos) return -1;
    const size_t inner = open + opening.size();
    const size_t close = text.find(closing, inner);
    if (close == std::string::npos) return -1;
    out = text.substr(inner, close - inner);
    if (erase) {
        text.erase(open, close + closing.size() - open);
        return static_cast<int32_t>(open);
    }
    return static_cast<int32_t>(inner);
}

bool ReplaceBetween(std::string& text, const std::string& opening, const std::string& closing,
                    const std::string& replacement, int32_t start) {
    std::string out;
    const int32_t at = ExtractBetween(text, opening, closing, out, start, true);
    if (at < 0) return false;
    text.insert(static_cast<size_t>(at), replacement);
    return true;
}

void StripWhitespace(std::string& text, int32_t start) {
    EraseAll(text, "\t", start);
    EraseAll(text, "\n", start);
    EraseAll(text, "\r", start);
    EraseAll(text, " ", start);
}

void StripComments(std::string& text) {
    while (ReplaceBetween(text, "//", "\n", "\n", 0)) {
    }
    while (ReplaceBetween(text, "/*", "*/", "", 0)) {
    }
}

int32_t ParseIntStripped(const std::string& text) {
    std::string copy = text;
    StripWhitespace(copy, 0);
    const long long v = std::strtoll(copy.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

std::string IntToString(int32_t value) { return std::to_string(value); }

bool AppendFileText(std::string& target, const char* path, bool stripComments, int32_t position) {
    if (!path || !plat::FileExists(path)) return false;
    FILE* f = plat::OpenFile(path, "rb");
    if (!f) return false;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, got);
    std::fclose(f);
    if (text.empty()) return false;
    if (stripComments) StripComments(text);
    text += "\n";
    if (Inside(target, position)) {
        target.insert(static_cast<size_t>(position), text);
    } else {
        target += text;
    }
    return true;
}

int32_t SplitByDelimiters(const std::string& text, std::vector<std::string>& list, const std::string& delimiters) {
    size_t at = text.find_first_not_of(delimiters);
    while (at != std::string::npos) {
        const size_t end = text.find_first_of(delimiters, at);
        list.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = text.find_first_not_of(delimiters, end);
    }
    return static_cast<int32_t>(list.size());
}

int32_t SplitWords(const std::string& text, std::vector<std::string>& list) {
    std::string copy = text;
    for (char& c : copy) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return SplitByDelimiters(copy, list, " ");
}

}  // namespace KavelText

using namespace KavelText;

bool ScriptValueTable::LoadFile(const char* path) {
    std::string text;
    if (!AppendFileText(text, path, true, 0)) return false;
    ReplaceAll(text, "\\\"", "_#DQM", 0);

    std::map<std::string, std::string> literals;
    int32_t counter = 0;
    int32_t from = 0;
    for (;;) {
        std::string content;
        const int32_t at = ExtractBetween(text, "\"", "\"", content, from, true);
        if (at < 0) break;
        const std::string key = "_#ST:" + IntToString(counter++);
        literals[key] = content;
        text.insert(static_cast<size_t>(at), key);
        from = at;
    }
    for (auto& [key, content] : literals) ReplaceAll(content, "_#DQM", "\"", 0);

    std::vector<std::string> statements;
    SplitByDelimiters(text, statements, ";");
    for (std::string& statement : statements) {
        std::string left;
        if (!ExtractUntil(statement, "=", left, 0, true)) continue;
        std::vector<std::string> words;
        if (SplitWords(left, words) != 2) continue;
        std::string type = words[0], name = words[1], value = statement;
        StripWhitespace(type, 0);
        StripWhitespace(name, 0);
        StripWhitespace(value, 0);
        if (m_values.count(name)) continue;
        if (type == "bool") {
            Set(name, ScriptValue::kBool, value);
        } else if (type == "int") {
            Set(name, ScriptValue::kInt, value);
        } else if (type == "float") {
            Set(name, ScriptValue::kFloat, value);
        } else if (type == "str") {
            auto it = literals.find(value);
            if (it != literals.end()) {
                Set(name, ScriptValue::kStr, it->second);
                literals.erase(it);
            } else {
                Set(name, ScriptValue::kStr, "");
            }
        }
    }
    return !m_values.empty();
}

void ScriptValueTable::Set(const std::string& name, int32_t type, const std::string& value) {
    m_values.emplace(name, ScriptValue{value, type});
}

ScriptValue& ScriptValueTable::Get(const std::string& name) { return m_values[name]; }

size_t ScriptValueTable::Erase(const std::string& name) { return m_values.erase(name); }

bool ScriptValueTable::GetInt(const std::string& name, int32_t& out) const {
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.type != ScriptValue::kInt) return false;
    out = ParseIntStripped(it->second.text);
    return true;
}

bool ScriptValueTable::GetString(const std::string& name, std::string& out) const {
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.type != ScriptValue::kStr) return false;
    out = it->second.text;
    return true;
}
