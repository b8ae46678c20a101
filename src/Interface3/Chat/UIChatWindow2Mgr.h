#pragma once
// The chat window manager (window 2) and its main chat window: the window whose input Enter opens,
// registered with the system-message sink so every chat line reaches it.
#include "Interface/EditTextInput.h"
#include "Interface3/Chat/UIChatBaseWindow.h"

class CUIMgr;

#include <string>
#include <vector>

class CUIChatWindow2 : public CUIChatBaseWindow {
public:
    static constexpr int kWindowId = 277;
    explicit CUIChatWindow2(CUIBase* parent) : CUIChatBaseWindow(kWindowId), m_input(this) { SetParent(parent); }

    // Makes its input the current one and gives it the focus.
    void OpenInput() { m_input.BeginInput(); }
    void AddText(const std::string& text);
    void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                     CChattingLinkInfo* linkInfo, int linkCount) override;
    void RefreshInputPrefix() override;
    EditTextInputClass* GetInputEditBox() override { return &m_input; }
    // An entered line: a slash command picks the channel, any other line is sent on it.
    void ProcessInputLine(const std::string& line);

    EditTextInputClass& Input() { return m_input; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::vector<int>& Styles() const { return m_styles; }
    const std::string& GetInputPrefix() const { return m_prefix; }
    static constexpr size_t kMaxLines = 200;

private:
    EditTextInputClass m_input;
    std::vector<std::string> m_lines;
    std::vector<int> m_styles;
    std::string m_prefix;
};

class CUIChatWindow2Mgr : public CUIBase {
public:
    static constexpr int kWindowId = 2;
    explicit CUIChatWindow2Mgr(CUIMgr* manager = nullptr);
    ~CUIChatWindow2Mgr() override;

    CUIChatWindow2* GetMainChatWindow() { return &m_main; }

private:
    CUIChatWindow2 m_main;
};
