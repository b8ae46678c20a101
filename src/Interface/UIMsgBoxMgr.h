#pragma once
// Message boxes: small windows with lines of text and an OK and/or Cancel button. A box's kind
// decides what confirming it does (OnResult); the manager owns the open boxes, updates, draws and
// routes the mouse to them, and builds the web-login error and critical error boxes. A critical
// error sets the input-block flag, which stops normal play until the client quits.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <memory>
#include <string>
#include <vector>

class CUIMsgBoxMgr;
class CUIFlexibleSizeWindow;

struct MsgBoxLine {
    int colour = 13;
    std::string text;
    int width = 0;    // segments only
    int row = 0;      // segments only
    bool segment = false;
};

class CUIMsgBox : public CUIBase {
public:
    static constexpr int kMaxLineWidth = 400;
    static constexpr int kFont = 2;
    static constexpr int kMaxTextBytes = 1024;
    static constexpr int kUnanswered = 2;

    CUIMsgBox(CUIMsgBoxMgr* manager, int windowId, int kind, int ownerValue1, int ownerValue2, int x, int y, int width,
              int height, bool showOk, bool showCancel, float timeout, bool closeDelay, int extraValue2);
    ~CUIMsgBox() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    // What answering the box does, by its kind; 1 is OK, 0 Cancel.
    virtual void OnResult(int answer);

    void SetMessage(const std::string& text, int colour);
    void SetSegmentMessage(const std::string& text, int colour);
    void AddTextLine(const std::string& text, int colour);
    void AddTextSegment(const std::string& text, int colour, bool newRow);
    void ResizeToLines();
    void ResizeToSegments();
    // 'r' buttons at the right, 'c' centred; any other code lays out only the frame.
    void ArrangeButtons(char code);
    void MoveTo(int x, int y, char code);
    void PlaceAboveCentre();
    void PlaceUpperQuarter();

    int GetKind() const { return m_kind; }
    int GetResult() const { return m_result; }
    int GetOwnerValue1() const { return m_ownerValue1; }
    int GetOwnerValue2() const { return m_ownerValue2; }
    NuvorID2 GetIdentity() const { return NuvorID2(uint32_t(m_ownerValue1), uint32_t(m_ownerValue2)); }
    int GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(int value) { m_extraValue = value; }
    int GetExtraValue2() const { return m_extraValue2; }
    bool IsIdle() const { return m_idle; }
    bool IsCloseRequested() const { return m_closeRequest; }
    bool IsOkShown() const { return m_showOk; }
    bool IsCancelShown() const { return m_showCancel; }
    const std::vector<MsgBoxLine>& GetLines() const { return m_lines; }
    // The nine-piece background; null when the layout is not a box layout.
    CUIFlexibleSizeWindow* GetFrame() const { return m_frame.get(); }
    // A data block the feature hands over; length 0 keeps a borrowed pointer that is never freed.
    void SetData(void* data, int length);
    void ClearData();
    void* GetData() const { return m_data; }
    // The box keeps its own zero-filled copy of size bytes (one more, zero, with terminate); refused
    // for no data or when the box already holds some.
    bool SetUserData(const void* data, int size, bool terminate);
    // The counted-item request that a kind-75 box sends on OK.
    static constexpr int kUseRequestSize = 30;
    int GetDataLength() const { return m_dataLength; }
    std::string textValue;
    // The text ShowMsgBox opened it with: a box saying the same for the same owner is not opened twice.
    std::string openedWith;

    // The colour of a palette index (13 white ... 22), white for unknown indices.
    static uint32_t ColourOf(int index);
    // The height of one line: the font's height plus 3.
    static int LineHeight();

protected:
    CUIMsgBoxMgr* m_manager;
    bool m_answered = false;

private:
    // Press and release on the shown buttons; result 1 for OK, 0 for Cancel, -1 when none took it.
    int ReleasedButton();
    CUIControlBase* OkButton() const { return m_showOk ? GetControl(0) : nullptr; }
    CUIControlBase* CancelButton() const { return m_showCancel ? GetControl(1) : nullptr; }
    void ResizeTo(int textWidth, int rows);

    int m_kind;
    int m_result = kUnanswered;
    int m_ownerValue1;
    int m_ownerValue2;
    int m_extraValue2;
    bool m_showOk;
    bool m_showCancel;
    bool m_idle = true;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
    std::vector<MsgBoxLine> m_lines;
    int m_extraValue = 0;
    float m_timeout;
    float m_elapsed = 0.0f;
    bool m_closeRequest = false;
    int m_delayCounter = 0;
    bool m_closeDelay;
    int m_dataLength = 0;
    void* m_data = nullptr;
};

// A failure that ends the client once the player confirms it.
struct CriticalError {
    NuvorID2 key;       // type word 0x10000 and the error code
    int detail = -1;    // a second code (the socket error of a failed connection), -1 when none
    int category = -1;  // <= 0 texts by code; 1, 2 text 1900025; 3 and above no text
};

class CUICriticalMsgBox : public CUIMsgBox {
public:
    static constexpr int kKind = 7;
    CUICriticalMsgBox(CUIMsgBoxMgr* manager, int windowId, int kind, int ownerValue1, int ownerValue2, int x, int y,
                      int width, int height, bool showOk, bool showCancel, float timeout)
        : CUIMsgBox(manager, windowId, kind, ownerValue1, ownerValue2, x, y, width, height, showOk, showCancel, timeout,
                    false, 0) {}
    // Any answer starts the quit while input is blocked.
    void OnResult(int answer) override;
};

// What the invitation, summon and warp boxes show and keep.
using MsgBoxInvitation = screens::Invitation;

// Box kinds whose answer is a request of their own.
class CUIClientTradeMsgBox : public CUIMsgBox {
public:
    static constexpr int kWindowId = screens::kTradeBoxWindow, kKind = screens::kTradeBoxKind;
    explicit CUIClientTradeMsgBox(CUIMsgBoxMgr* manager, int value1, int playerId);
    void OnResult(int answer) override;
};

class CUIFriendInviteMsgBox : public CUIMsgBox {
public:
    static constexpr int kWindowId = 238, kKind = 30;
    CUIFriendInviteMsgBox(CUIMsgBoxMgr* manager, int value1, int inviterId);
    // While the friend window exists: 0x1004 {answer, inviter id}.
    void OnResult(int answer) override;
    int inviterId;
};

class CUIPartyInviteMsgBox : public CUIMsgBox {
public:
    static constexpr int kWindowId = screens::kPartyInviteBoxWindow;
    CUIPartyInviteMsgBox(CUIMsgBoxMgr* manager, int kind, int value1, int value2, int x);
    // Mode 0: 0x1702; mode 1: 0x170D, or 0x1712 for a party-matching invitation.
    void OnResult(int answer) override;
    uint8_t mode = 0;
    int invitationId = 0;
    char inviterName[20] = {};
    bool partyFlag = false;
    bool extraFlag = false;
};

class CUIPartyMenuSummonMsgBox : public CUIMsgBox {
public:
    static constexpr int kWindowId = 277, kKind = 9;
    explicit CUIPartyMenuSummonMsgBox(CUIMsgBoxMgr* manager);
    // 0x1719 with the summon values and, on OK, the first summon scroll of the inventories.
    void OnResult(int answer) override;
    int32_t summon[4] = {};
};

class CUISkillWarpByPartyMsgBox : public CUIMsgBox {
public:
    static constexpr int kWindowId = 533, kKind = 84;
    CUISkillWarpByPartyMsgBox(CUIMsgBoxMgr* manager, int value1, int value2);
    // OK moves the local player to the destination and reports the warp.
    void OnResult(int answer) override;
    float destination[3] = {};
};

class CUIMsgBoxMgr : public Singleton<CUIMsgBoxMgr> {
public:
    CUIMsgBoxMgr() = default;
    virtual ~CUIMsgBoxMgr();

    // Kinds of which one box at most is open.
    static bool IsUniqueKind(int kind);
    // The server's notice boxes (kind 33, blocking). A server may send any number of notices in one
    // burst: one notice box stands at a time, a notice already standing or waiting is merged into
    // it (nothing new is shown), and a different one waits, built, behind the standing one (up to
    // kNoticesWaiting; later ones are dropped) until the standing one goes. A notice is its owner
    // values and its line.
    static constexpr int kNoticeKind = 33;
    static constexpr size_t kNoticesWaiting = 8;
    // The link's own boxes (the critical error and protocol-error boxes): drawn over every other
    // box and offered the mouse before them, whatever came after them.
    static bool IsLinkBox(const CUIMsgBox& box) { return box.GetKind() == CUICriticalMsgBox::kKind; }
    CUIMsgBox* ShowMsgBox(int windowId, int kind, int ownerValue1, int ownerValue2, int x, int y, int width, int height,
                          const char* text, bool showOk, bool showCancel, float timeout = 0.0f,
                          bool closeDelay = false, int extraValue2 = 0);
    // Offered to the link's boxes, then to the others, in list order; true at the first that takes it.
    bool RouteLButtonDown();
    bool RouteLButtonUp();
    bool RouteMouseMove();
    void Render();
    // Updates the boxes; a box asking to close is closed and the pass restarts with 0 seconds.
    void Update(float seconds);
    bool HasBoxOfKind(int kind) const { return FindBoxByKind(kind) != nullptr; }
    CUIMsgBox* FindBoxByKind(int kind) const;
    // A standing box of the window and kind opened with the text for the same owner values.
    CUIMsgBox* FindSameBox(int windowId, int kind, int ownerValue1, int ownerValue2, int extraValue2,
                           const char* text) const;
    void CloseBox(CUIMsgBox* box);
    void CloseBoxes(int windowId, int kind, bool all);
    void CloseAllBoxes();
    // True when no box is open or every box is idle (not active).
    bool AreAllBoxesIdle() const;

    // The box for a web-login transport or result code (kind 73, OK quits); null when the code has
    // no text.
    CUIMsgBox* ShowWebLoginError(int code);
    // The game text numbers of a web-login error box: line 1 (0: the "%s(%d)" line) and line 2.
    static void WebLoginErrorTexts(int code, int& line1, int& line2);

    // The invitation, trade, summon and warp boxes; null when nothing was shown.
    CUIMsgBox* ShowPartyInvite(const NuvorID2& inviter);
    CUIMsgBox* ShowPartyInviteByName(int value1, int invitationId, const char* name);
    CUIMsgBox* ShowPartyInviteEx(const MsgBoxInvitation& record);
    CUIMsgBox* ShowSkillWarpByParty(const MsgBoxInvitation& record);
    CUIMsgBox* ShowPartySummon(const MsgBoxInvitation& record);
    CUIMsgBox* ShowTradeRequest(int value1, int playerId);
    CUIMsgBox* ShowFriendInvite(int value1, int inviterId, const char* name);

    // One critical box per error, none while input is already blocked; sets the input block.
    void ShowCriticalError(const CriticalError& error);
    void ShowCriticalError(const NuvorID2& key, int detail = -1, int category = -1) {
        ShowCriticalError(CriticalError{key, detail, category});
    }
    // The connection-error lines of codes 0xD101 and 0xD110, then game text 1700025.
    void AddConnectionErrorText(int code, int detail, CUIMsgBox* box);
    static int ConnectionErrorText(int detail);
    // A critical box appended to the list with the input block set (the protocol-error box).
    CUICriticalMsgBox* CreateCriticalBox(const NuvorID2& identity);

    // The file problems not shown yet (plat::TakeFileProblems) in one box of the game's window: an
    // information box whose OK lets the client go on or, when it cannot go on, a critical box whose
    // OK ends it. Without the box layout itself the platform's box tells them. False when nothing
    // was shown.
    bool ShowFileProblems(bool cannotGoOn);

    bool IsBlocking() const { return m_blocking; }
    void SetBlocking(bool blocking) { m_blocking = blocking; }
    const std::vector<std::unique_ptr<CUIMsgBox>>& GetBoxes() const { return m_boxes; }
    // The notices waiting behind the standing notice box, and those merged or dropped so far.
    size_t GetWaitingNoticeCount() const { return m_waitingNotices.size(); }
    size_t GetMergedNoticeCount() const { return m_mergedNotices; }
    size_t GetDroppedNoticeCount() const { return m_droppedNotices; }

private:
    CUIMsgBox* Append(std::unique_ptr<CUIMsgBox> box);
    // Whether a new notice box stands at once (else it waits); refused when the notice is merged
    // into one standing or waiting, or dropped with the waiting notices full.
    bool NoticeShowsNow(int ownerValue1, int ownerValue2, const char* text, bool& refused);
    // The first waiting notice stands once no notice box does.
    void ShowNextNotice();
    // The link's boxes first, then the others; each group in list order.
    template <typename Each>
    bool VisitLinkBoxesFirst(Each each) const;

    std::vector<std::unique_ptr<CUIMsgBox>> m_boxes;
    std::vector<std::unique_ptr<CUIMsgBox>> m_waitingNotices;
    size_t m_mergedNotices = 0, m_droppedNotices = 0;
    bool m_blocking = false;
};
