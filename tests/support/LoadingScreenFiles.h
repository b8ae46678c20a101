#pragma once
// Writes ".rsi" background lists line by line: "#" comments, "$ folder" lines, "@" background
// starts and image lines, as the loading screen reads them.
#include <string>

namespace kit {

class RsiList {
public:
    RsiList& Comment(const std::string& text) { return Line("# " + text); }
    RsiList& Folder(const std::string& folder) { return Line("$" + folder); }
    RsiList& Background() { return Line("@"); }
    RsiList& Image(const std::string& name) { return Line(name); }
    RsiList& Line(const std::string& line) {
        m_text += line + "\n";
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace kit
