#pragma once
// The effect engine's text: one standard string with trimming of blanks and splitting into words.
#include <string>
#include <vector>

class String {
public:
    String() = default;
    String(const std::string& text) : m_text(text) {}
    String(const char* text) : m_text(text ? text : "") {}
    virtual ~String() = default;
    String(const String&) = default;
    String& operator=(const String&) = default;

    // Removes blanks (space, tab, carriage return; not line feeds) from the start and/or the end.
    void Trim(bool left, bool right);
    // The words between runs of delimiter characters; no empty word. maxSplits 0: no limit, else
    // at most that many words, the last holding the rest of the text.
    std::vector<String> Split(const std::string& delimiters, int maxSplits = 0) const;

    const std::string& Str() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    size_t Length() const { return m_text.size(); }
    bool operator==(const String& o) const { return m_text == o.m_text; }

private:
    std::string m_text;
};
