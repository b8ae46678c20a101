#pragma once
// The chat of a mini-game room: its lines with their styles, the oldest dropped beyond the chat
// list's 500 rows.
#include <cstddef>
#include <deque>
#include <string>

class RoomChatLines {
public:
    static constexpr size_t kMaxLines = 500;
    struct Line {
        std::string text;
        int style = 0;
    };
    void Add(const std::string& text, int style) {
        m_lines.push_back(Line{text, style});
        if (m_lines.size() > kMaxLines) m_lines.pop_front();
    }
    const std::deque<Line>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::deque<Line> m_lines;
};
