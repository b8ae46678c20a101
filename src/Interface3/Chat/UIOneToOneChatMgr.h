#pragma once
// Window 25: the whisper windows, one conversation with one partner each ("Talk.ui"). The manager
// stacks them (the last on top: drawn last, first to get input), routes input to them and deletes
// the closed ones at its next Update. A conversation starts by invitation: the inviting side sends
// the partner's name (0x1F16), the invited side gets a blinking icon (0x1F17) and answers from an
// accept dialog (0x1F18); lines go both ways as 0x1F19; closing sends 0x1F1A.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/TalkNoticeMessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIChildDlg;
class CUIChatListBox;
class CUIControlEditBox;
class CUIOneToOneChatMgr;

class CUIOneToOneChatWindow : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "Talk.ui";
    enum Control { kTitle = 0, kMinimise = 1, kClose = 2, kClose2 = 3, kNameBox = 4, kList = 5, kMessageBox = 6,
                   kIcon = 8 };
    enum State { kInvited = 0, kAccepting = 1, kOpen = 2 };
    static constexpr int kMaxLine = 160, kMaxName = 20, kEditFont = 8;
    static constexpr int kPartnerColour = 15, kOwnColour = 13;
    static constexpr int kAcceptDialogId = 134;

    explicit CUIOneToOneChatWindow(CUIOneToOneChatMgr* manager);
    ~CUIOneToOneChatWindow() override;

    void SetPartnerName(const char* name);
    const std::string& GetPartnerName() const { return m_partnerName; }
    void AddLine(const std::string& text, bool own);
    void ShowResult(int code);
    void SetState(int state);
    int GetState() const { return m_state; }
    void SendPendingLine();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void ProcessEditText() override;
    bool HitTest() override;
    void OnResolutionChanged() override { SetRect(m_x, m_y, m_width, m_height); }
    void ResetPosition() override { SetRect(m_x, m_y, m_width, m_height); }

    // In state 0 or minimised only the icon stands for the window.
    bool ShowsIconOnly() const { return m_state == kInvited || minimised; }
    // The icon at the manager's next icon place (shown and enabled).
    void ShowIcon();
    CUIChildDlg* GetAcceptDialog() const { return m_acceptDialog.get(); }
    CUIControlEditBox* NameBox() const;
    CUIControlEditBox* MessageBox() const;
    CUIChatListBox* GetChatList() const { return m_chatList.get(); }

    uint32_t partnerId = 0;
    std::string pendingLine;
    bool minimised = false, connected = false, pending = false;

    // Raises or lowers the talk count of the mini-map button bar (window 21).
    static void ChangeTalkCount(int delta);

private:
    void HideIcon();
    void SendLine(const std::string& text);
    void Close();

    CUIOneToOneChatMgr* m_manager;
    std::string m_partnerName;
    int m_state = kOpen;
    int m_grabX = 0, m_grabY = 0;
    std::unique_ptr<CUIChildDlg> m_acceptDialog;
    std::unique_ptr<CUIChatListBox> m_chatList;
    // One blink clock for every whisper window's icon.
    static int s_blinkFrames;
};

class CUIOneToOneChatMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kTalkWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kMaxOpened = 5, kMiniMapWindow = 12;

    explicit CUIOneToOneChatMgr(CUIMgr* manager);
    ~CUIOneToOneChatMgr() override;
    CUIMgr* GetManager() const { return m_manager; }
    static CUIOneToOneChatMgr* Find();

    // A window for a named partner (windows are not matched by partner); null when five are open.
    CUIOneToOneChatWindow* OpenWhisper(uint32_t partnerId, const char* name);
    // The answers and notices of the talk messages.
    void OnInviteAnswer(int result, uint32_t partnerId, const std::string& name);
    void OnWhisperInvite(uint32_t inviterId, const std::string& name);
    void OnInviteAccepted(int result, uint32_t partnerId);
    void OnWhisperLine(uint32_t partnerId, const std::string& name, const std::string& text);
    void OnPartnerLeft(uint32_t partnerId);

    void QueueClose(CUIOneToOneChatWindow* window);
    void BringToTop(CUIOneToOneChatWindow* window);
    void GetIconPosition(int& x, int& y) const;
    CUIOneToOneChatWindow* FindByPartnerId(uint32_t partnerId) const;
    const std::vector<CUIOneToOneChatWindow*>& Windows() const { return m_open; }

    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void SetRect(int x, int y, int width, int height) override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

private:
    CUIMgr* m_manager;
    std::vector<CUIOneToOneChatWindow*> m_open;     // owned; the last on top
    std::vector<CUIOneToOneChatWindow*> m_closing;  // still in m_open until the next Update
};
