#pragma once
// The chats of the card games: the room chat pane (window 337) of the lobbies and tables, and the
// one-to-one chat windows with the players of a room, kept by their manager (at most 10).
#include "Interface/UIBase.h"
#include "Interface3/Chat/UIChatBaseWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUICardGame;
class CUIChatListBox;
class CUIControlListBox;
class CUIFlexibleSizeWindow;
class EditControlClass;
class CCardGameOneToOneChatMgr;

class CUICardGameRoomChat : public CUIChatBaseWindow {
public:
    static constexpr int kWindowId = 337;
    static constexpr size_t kControls = 12;
    static constexpr int kMaxInput = 160;
    static constexpr short kCardChat = 23, kWhisper = 5;
    CUICardGameRoomChat(CUIMgr* manager, int x, int y, int width, int height)
        : CUICardGameRoomChat(manager, kWindowId, kCardChat, x, y, width, height) {}
    ~CUICardGameRoomChat() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void ProcessEditText() override;
    void OnKillFocus() override;
    bool OnEditControlKey(int key) override;
    void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                     CChattingLinkInfo* linkInfo, int linkCount) override;
    void RefreshInputPrefix() override;
    EditTextInputClass* GetInputEditBox() override;

    void Relayout();
    void ResetInput();
    void ReleaseInput();
    bool OnWhisperKey();
    bool OnSpaceKey();
    // Sends a typed line (the word filter first; nothing while chat is blocked or for "/" lines).
    void Send(const std::string& text);
    void ClearLines();
    // A line appended to the list in the colour, the list scrolled to keep it in view.
    void AddLine(const std::string& text, int colour);
    CUIControlListBox* GetList() const;
    EditControlClass* GetInput() const { return m_input.get(); }

protected:
    // The baccarat room chat (241) shares the layout and the parts under its own id and chat type.
    CUICardGameRoomChat(CUIMgr* manager, int windowId, short chatType, int x, int y, int width, int height);

private:
    // One of the sink's chat windows: the lines it posts (the room's, type 23, and whispers) come to the
    // list. Joined as it is made and again as a room takes its input (the sink the game frame has then;
    // the base leaves it as it goes).
    void JoinTheSink();

    CUIMgr* m_manager;
    std::unique_ptr<CUIChatListBox> m_list;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
    std::unique_ptr<EditControlClass> m_input;
    int m_listLeft = 0, m_listTop = 0, m_listRight = 0;
    int m_inputLeft = 0, m_inputWidthDiff = 0, m_inputHeight = 0;
    int m_frameLeft = 0, m_frameTop = 0, m_frameRight = 0, m_frameBottom = 0;
};

class CUICardGameOneToOneChat : public CUIBase {
public:
    static constexpr size_t kControls = 9;
    static constexpr int kMaxInput = 160;
    static constexpr int kOwnColour = 13, kNoticeColour = 14, kPartnerColour = 15, kGmColour = 29;
    CUICardGameOneToOneChat(CCardGameOneToOneChatMgr* manager, uint32_t entityId, uint32_t gameNumber,
                            const std::string& name);
    ~CUICardGameOneToOneChat() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override { return IsMouseInRect(); }

    void AddLine(const std::string& text, int colour);
    void SendTypedLine();
    uint32_t GetPartnerId() const { return m_partnerId; }
    uint32_t GetPartnerNumber() const { return m_partnerNumber; }
    const std::string& GetTitle() const { return m_title; }
    bool IsUnread() const { return m_unread; }
    void SetUnread(bool on) { m_unread = on; }
    bool IsMinimised() const { return m_minimised; }
    void SetMinimised(bool on) { m_minimised = on; }
    CUIControlListBox* GetList() const;
    EditControlClass* GetInput() const;

private:
    void RefocusInput();
    int m_dragX = 0, m_dragY = 0;
    CCardGameOneToOneChatMgr* m_manager;
    std::unique_ptr<CUIChatListBox> m_list;
    uint32_t m_partnerId, m_partnerNumber;
    std::string m_title;
    bool m_unread = false;
    bool m_minimised = false;
};

class CCardGameOneToOneChatMgr {
public:
    static constexpr size_t kMaxWindows = 10;
    static constexpr size_t kMaxText = 160;
    explicit CCardGameOneToOneChatMgr(CUICardGame* owner);
    virtual ~CCardGameOneToOneChatMgr();

    void OpenChat(uint32_t entityId, uint32_t gameNumber, const std::string& name);
    // An incoming record (kind, sender key, name[21], other key, GM flag, echo mark, length, text);
    // false when it is short or its text is longer than 160 bytes or than the body.
    bool Receive(const std::vector<uint8_t>& record);
    void CloseAll();
    void Clear();
    void Remove(CUICardGameOneToOneChat* window);
    void BringToFront(CUICardGameOneToOneChat* window);
    int CountWaitingChats() const;
    void OpenWaitingChat();
    bool HandleLButtonDown();
    bool HandleLButtonUp();
    bool HandleMouseMove();
    bool HandleMouseWheel(int delta);
    bool HitTest() const;
    void Update(float seconds);
    void Show();
    void SetPositions();
    size_t Count() const { return m_windows.size(); }
    CUICardGameOneToOneChat* Find(uint32_t entityId, uint32_t gameNumber) const;
    CUICardGameOneToOneChat* At(size_t index) const { return index < m_windows.size() ? m_windows[index].get() : nullptr; }
    CUICardGame* GetOwner() const { return m_owner; }
    // Sends one record of the kind to the partner; nothing for an empty text or without a local player.
    void SendRecord(uint32_t entityId, uint32_t gameNumber, uint8_t kind, const std::string& text);

private:
    CUICardGame* m_owner;
    std::vector<std::unique_ptr<CUICardGameOneToOneChat>> m_windows;
    // Windows dropped while their own handler runs are deleted on the next update.
    std::vector<std::unique_ptr<CUICardGameOneToOneChat>> m_dropped;
};
