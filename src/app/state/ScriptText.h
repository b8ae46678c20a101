#pragma once
// Text helpers for the small script files of typed assignments ("int lv = 3;", "str TT0001 = "..";"),
// and the table such a file is read into. Positions count from 0; -1 means none.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KavelText {

int32_t CountOccurrences(const std::string& text, const std::string& pattern);
void EraseAll(std::string& text, const std::string& pattern, int32_t start);
int32_t ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement, int32_t start);
bool ExtractUntil(std::string& text, const std::string& marker, std::string& out, int32_t start, bool erase);
int32_t ExtractBetween(std::string& text, const std::string& opening, const std::string& closing, std::string& out,
                       int32_t start, bool erase);
bool ReplaceBetween(std::string& text, const std::string& opening, const std::string& closing,
                    const std::string& replacement, int32_t start);
void StripWhitespace(std::string& text, int32_t start);
void StripComments(std::string& text);
int32_t ParseIntStripped(const std::string& text);
std::string IntToString(int32_t value);
bool AppendFileText(std::string& target, const char* path, bool stripComments, int32_t position);
int32_t SplitByDelimiters(const std::string& text, std::vector<std::string>& list, const std::string& delimiters);
int32_t SplitWords(const std::string& text, std::vector<std::string>& list);

}  // namespace KavelText

struct ScriptValue {
    enum : int32_t { kBool = 0, kInt = 1, kFloat = 2, kStr = 3 };
    std::string text;
    int32_t type = 0;
};

class ScriptValueTable {
public:
    // True when the table holds at least one value afterwards.
    bool LoadFile(const char* path);
    // Inserts only when the name is absent.
    void Set(const std::string& name, int32_t type, const std::string& value);
    ScriptValue& Get(const std::string& name);
    size_t Erase(const std::string& name);
    bool GetInt(const std::string& name, int32_t& out) const;
    bool GetString(const std::string& name, std::string& out) const;
    size_t Size() const { return m_values.size(); }

private:
    std::map<std::string, ScriptValue> m_values;
};
