#include "Interface3/Chat/UIChatWindow2Mgr.h"

#include "Interface3/Chat/ChatWindows.h"

CUIChatWindow2Mgr::CUIChatWindow2Mgr(CUIMgr*) : CUIBase(kWindowId), m_main(this) {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddWindow(&m_main);
}

CUIChatWindow2Mgr::~CUIChatWindow2Mgr() {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->RemoveWindow(&m_main);
}

void CUIChatWindow2::AddText(const std::string& text) { AddChatText(12, text, 28, nullptr, nullptr, 0); }

void CUIChatWindow2::AddChatText(short, const std::string& text, int style, const uint8_t*, CChattingLinkInfo*, int) {
    if (m_lines.size() >= kMaxLines) {
        m_lines.erase(m_lines.begin());
        m_styles.erase(m_styles.begin());
    }
    m_lines.push_back(text);
    m_styles.push_back(style);
}

void CUIChatWindow2::RefreshInputPrefix() {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->GetInputPrefix(GetChatType(), m_prefix);
}

void CUIChatWindow2::ProcessInputLine(const std::string& line) {
    if (line.empty()) return;
    if (ParseSlashCommand(line.c_str())) {
        RefreshInputPrefix();
        return;
    }
    CChatWindows* sink = CChatWindows::GetInstance();
    if (!sink) return;
    const short type = GetChatType();
    sink->SendChat(type, line, type == 5 ? sink->GetWhisperTarget() : std::string(), this, &m_input);
    RefreshInputPrefix();
}
