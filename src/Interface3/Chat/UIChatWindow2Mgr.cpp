#include "Interface3/Chat/UIChatWindow2Mgr.h"

#include "Interface3/Chat/ChatWindows.h"

#include "Interface/EditControl.h"

CUIChatWindow2::~CUIChatWindow2() { delete m_input; }

EditTextInputClass& CUIChatWindow2::Input() {
    if (!m_input) {
        m_input = new EditControlClass(0, GetX(), GetY(), GetWidth(), GetHeight(), kInputLimit, 0);
        m_input->SetOwner(this);
        m_input->m_hiddenWhenInactive = true;
        if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(m_input);
    }
    return *m_input;
}

void CUIChatWindow2::OpenInput() {
    EditTextInputClass& input = Input();
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(&input);
    input.BeginInput();
}

void CUIChatWindow2::AddText(const std::string& text) { AddChatText(12, text, 28, nullptr, nullptr, 0); }

CUIChatWindow2Mgr::CUIChatWindow2Mgr(CUIMgr*) : CUIBase(kWindowId), m_main(this) {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->AddWindow(&m_main);
}

CUIChatWindow2Mgr::~CUIChatWindow2Mgr() {
    if (CChatWindows* sink = CChatWindows::GetInstance()) sink->RemoveWindow(&m_main);
}

void CUIChatWindow2::AddChatText(short, const std::string& text, int style, const uint8_t*, CChattingLinkInfo*, int) {
    if (m_lines.size() >= kMaxLines) {
        m_lines.erase(m_lines.begin());
        m_styles.erase(m_styles.begin());
    }
    m_lines.push_back(text);
    m_styles.push_back(style);
}

EditTextInputClass* CUIChatWindow2::GetInputEditBox() { return &Input(); }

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
    sink->SendChat(type, line, type == 5 ? sink->GetWhisperTarget() : std::string(), this, &Input());
    RefreshInputPrefix();
}

void CUIChatWindow2::AddSentLine(const std::string& line) {
    if (line.empty()) return;
    if (m_history.size() >= kMaxHistory) m_history.erase(m_history.begin());
    m_history.push_back(line);
    m_historyPos = m_history.size();
}

void CUIChatWindow2::ShowHistoryLine() {
    if (!m_input) return;
    m_input->SetText(m_historyPos < m_history.size() ? m_history[m_historyPos].c_str() : "");
    m_input->MoveCaretToEnd();
}

void CUIChatWindow2::HistoryBack() {
    if (m_history.empty() || m_historyPos == 0) return;
    --m_historyPos;
    ShowHistoryLine();
}

void CUIChatWindow2::HistoryForward() {
    if (m_historyPos >= m_history.size()) return;
    ++m_historyPos;
    ShowHistoryLine();
}
