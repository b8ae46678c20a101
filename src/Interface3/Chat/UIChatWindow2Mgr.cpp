#include "Interface3/Chat/UIChatWindow2Mgr.h"

void CUIChatWindow2::AddText(const std::string& text) {
    if (m_lines.size() >= kMaxLines) m_lines.erase(m_lines.begin());
    m_lines.push_back(text);
}
