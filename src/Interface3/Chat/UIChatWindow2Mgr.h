#pragma once
// The chat window manager (window 2) and its main chat window: the window whose input Enter opens
// and into which outside texts are printed.
#include "Interface3/Chat/UIChatBaseWindow.h"

class CUIMgr;
class EditControlClass;
class EditTextInputClass;

#include <string>
#include <vector>

class CUIChatWindow2 : public CUIChatBaseWindow {
public:
    static constexpr int kWindowId = 277;
    static constexpr int kInputLimit = 200;
    static constexpr size_t kMaxHistory = 20;
    explicit CUIChatWindow2(CUIBase* parent) : CUIChatBaseWindow(kWindowId) { SetParent(parent); }
    ~CUIChatWindow2() override;

    // Makes its input the current one and gives it the focus.
    void OpenInput();
    void AddText(const std::string& text);
    // The chat line, made on first use: the pool's main chat input, hidden while inactive.
    EditTextInputClass& Input();
    bool HasInput() const { return m_input != nullptr; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::vector<int>& Styles() const { return m_styles; }
    void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                     CChattingLinkInfo* linkInfo, int linkCount) override;
    void RefreshInputPrefix() override;
    EditTextInputClass* GetInputEditBox() override;
    // An entered line: a slash command picks the channel, any other line is sent on it.
    void ProcessInputLine(const std::string& line);
    const std::string& GetInputPrefix() const { return m_prefix; }
    static constexpr size_t kMaxLines = 200;

    // Lines sent from the input; the arrows step through them into the input.
    void AddSentLine(const std::string& line);
    void HistoryBack();
    void HistoryForward();

private:
    void ShowHistoryLine();

    EditControlClass* m_input = nullptr;
    std::vector<std::string> m_lines;
    std::vector<int> m_styles;
    std::string m_prefix;
    std::vector<std::string> m_history;
    size_t m_historyPos = 0;
};

class CUIChatWindow2Mgr : public CUIBase {
public:
    static constexpr int kWindowId = 2;
    // The main chat window registers with the system-message sink.
    explicit CUIChatWindow2Mgr(CUIMgr* manager = nullptr);
    ~CUIChatWindow2Mgr() override;

    CUIChatWindow2* GetMainChatWindow() { return &m_main; }

private:
    CUIChatWindow2 m_main;
};
