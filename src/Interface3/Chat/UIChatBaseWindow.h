#pragma once
// The base of every window that shows chat lines: the chat type its input sends on, its size chooser,
// and the operations through which the system-message sink and the keyboard reach it. It also parses
// the slash commands that pick the chat channel.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CChattingLinkInfo;
class EditTextInputClass;

// The size chooser of a chat window (five buttons): its value is the number of rows Page Up and Page
// Down move. Nothing shows it, so the value stays at its first 5 unless a click picks another.
class CUIChatWindowSize : public CUIBase {
public:
    static constexpr const char* kLayout = "SizeWindow.ui";
    static constexpr size_t kControls = 5;
    explicit CUIChatWindowSize(CUIBase* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool CanOpen() override { return IsOpenable(); }
    int GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    CUIBase* GetOwner() const { return m_owner; }

private:
    CUIBase* m_owner;
    int m_size = 5;
};

class CUIChatBaseWindow : public CUIBase {
public:
    explicit CUIChatBaseWindow(int windowId);
    // The rectangle is not used: the window is placed by SetRect later.
    CUIChatBaseWindow(int windowId, int x, int y, int width, int height);
    ~CUIChatBaseWindow() override;
    CUIChatBaseWindow(const CUIChatBaseWindow&) = delete;
    CUIChatBaseWindow& operator=(const CUIChatBaseWindow&) = delete;

    bool OnMouseMove() override { return false; }
    // Keeps the window off the screen edges.
    void SetRect(int x, int y, int width, int height) override;

    virtual void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                             CChattingLinkInfo* linkInfo, int linkCount);
    virtual void AddChatTextAlt(short type, std::string text, int style, const uint8_t* linkKinds,
                                CChattingLinkInfo* linkInfo, int linkCount);
    virtual void RefreshInputPrefix() {}
    virtual EditTextInputClass* GetInputEditBox() { return nullptr; }

    // True when the line selected a chat type (then set); false when it is no command or not allowed.
    bool ParseSlashCommand(const char* line);

    short GetChatType() const { return m_chatType; }
    void SetChatType(short type) { m_chatType = type; }
    CUIChatWindowSize* GetSizeWindow() const { return m_sizeWindow; }

private:
    short m_chatType = 0;
    CUIChatWindowSize* m_sizeWindow = nullptr;
};

// The mini-game rooms the player may sit in (rooms refuse the open channels).
bool InAnyMiniGameRoom();
