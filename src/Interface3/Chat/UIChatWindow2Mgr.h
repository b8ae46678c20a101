#pragma once
// The chat window manager (window 2) and its main chat window: the window whose input Enter opens
// and into which outside texts are printed.
#include "Interface/EditTextInput.h"
#include "Interface/UIBase.h"

class CUIMgr;

#include <string>
#include <vector>

class CUIChatWindow2 : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    explicit CUIChatWindow2(CUIBase* parent) : CUIBase(kWindowId), m_input(this) { SetParent(parent); }

    // Makes its input the current one and gives it the focus.
    void OpenInput() { m_input.BeginInput(); }
    void AddText(const std::string& text);
    EditTextInputClass& Input() { return m_input; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    static constexpr size_t kMaxLines = 200;

private:
    EditTextInputClass m_input;
    std::vector<std::string> m_lines;
};

class CUIChatWindow2Mgr : public CUIBase {
public:
    static constexpr int kWindowId = 2;
    explicit CUIChatWindow2Mgr(CUIMgr* manager = nullptr) : CUIBase(kWindowId), m_main(this) {}

    CUIChatWindow2* GetMainChatWindow() { return &m_main; }

private:
    CUIChatWindow2 m_main;
};
