#pragma once
// The hall pages of window 331 and the small windows shown over them: the channel page with its
// three money windows, the six lobbies, their make-room and password windows, the help and the
// banish question. Each is a child (window id 277) whose layout must hold an exact number of
// controls, else it stays unopenable. Buttons are known by their index in the layout.
#include "Interface/UIBase.h"
#include "Interface3/MiniGame/CardGameManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUICardGame;
class CUIChildDlg;
class CMoneyExplain;
class CUIControlEditBox;
class CUIControlItemListBox;
class CUIControlListBox;
class CUICardGameLobby;
class CUICardGameRoomChat;

namespace cardui {
constexpr const char* kClickSound = "MiniCardGame\\b_click_01.wav";
void PlayClick();
// The generic mouse move of the small windows: every control sees it; the answer is the hit test.
bool MoveOverControls(CUIBase& window);
// x = screen width / 2 - width / 2, the same for y; then the controls follow.
void CenterOnScreen(CUIBase& window);
void SetText(CUIBase& window, int control, const std::string& text);
std::string Money(int64_t amount);
// A player at the card tables as the tables and their chats name one: the name, then the player's
// card-game number labelled ("Mira (no. 79)").
std::string PlayerName(uint32_t gameNumber, const std::string& name);
// The whole text of an edit control; empty without one.
std::string EditText(const CUIBase& window, int control);
// Reads text as a decimal amount: false for an empty text or any other character than a digit.
// digits counts the leading digits (a text like "12x" reads as 12 with the flag false).
bool ReadAmount(const std::string& text, int64_t& amount);
int64_t LeadingAmount(const std::string& text);
}  // namespace cardui

// ---- the money windows of the channel page ----

class CUICardGameExchangeMoney : public CUIBase {
public:
    static constexpr size_t kControls = 9;
    static constexpr int64_t kMaxExchange = 6000000000LL;
    explicit CUICardGameExchangeMoney(CUICardGame* owner);
    ~CUICardGameExchangeMoney() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;
    void SetCardMoney(int64_t money);
    void SetResultAmount(int64_t amount);
    // The text and message ids of the dialog Confirm opened (0 none).
    void Confirm();
    void Exchange();
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }
    int GetDialogText() const { return m_dialogText; }
    // The player's ordinary money (the local player's, by default).
    virtual int64_t OwnMoney() const;

private:
    void OpenDialog(int text, int message, bool withCancel);
    CUICardGame* m_owner;
    std::unique_ptr<CUIChildDlg> m_dialog;
    std::unique_ptr<CMoneyExplain> m_explain;
    int m_hovered = 0;
    int m_dialogText = 0;
    int64_t m_typed = 0, m_result = 0, m_cardMoney = 0;
};

class CUICardGameFreeRechargeMoney : public CUIBase {
public:
    static constexpr size_t kControls = 8;
    explicit CUICardGameFreeRechargeMoney(CUICardGame* owner);
    ~CUICardGameFreeRechargeMoney() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Fill(int64_t amount, int remaining);
    void ShowResult(int64_t amount);
    int GetMode() const { return m_mode; }
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }

private:
    int m_mode = 0;
    CUICardGame* m_owner;
    std::unique_ptr<CUIChildDlg> m_dialog;
};

class CUICardGameWebRechargeMoney : public CUIBase {
public:
    static constexpr size_t kControls = 6;
    explicit CUICardGameWebRechargeMoney(CUICardGame* owner);
    ~CUICardGameWebRechargeMoney() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;
    void SetBalance(int64_t balance);
    void ShowMessage(const std::string& text, bool withOk, bool withCancel);
    void Confirm();
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetDialogText() const { return m_dialogText; }
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }

private:
    CUICardGame* m_owner;
    std::unique_ptr<CUIChildDlg> m_dialog;
    int64_t m_balance = 0, m_typed = 0;
    int m_mode = 0;
    int m_dialogText = 0;
    std::unique_ptr<CMoneyExplain> m_explain;
    bool m_hovered = false;
};

// ---- page 1 ----

class CUICardGameChannel : public CUIBase {
public:
    static constexpr size_t kControls = 18;
    static constexpr int kMoneyText = 16;
    explicit CUICardGameChannel(CUICardGame* owner);
    ~CUICardGameChannel() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    void SetMoney(int64_t money);
    void UpdateMoney(int64_t money);
    void SetExchangeResult(int64_t amount);
    void OpenExchange();
    void CloseExchange();
    void OpenFreeRecharge(int64_t amount, int remaining);
    void CloseFreeRecharge();
    void OpenWebRecharge(int64_t balance);
    void CloseWebRecharge();
    void ShowFreeRechargeResult(int64_t amount, int64_t money);
    int64_t GetMoney() const { return m_money; }
    bool IsMoneyTipShown() const;
    // The money window on show (exchange, free, web), null when none.
    CUIBase* ShownMoneyWindow() const;
    CUICardGameExchangeMoney* GetExchange() const { return m_exchange.get(); }
    CUICardGameFreeRechargeMoney* GetFreeRecharge() const { return m_free.get(); }
    CUICardGameWebRechargeMoney* GetWebRecharge() const { return m_web.get(); }

private:
    CUICardGame* m_owner;
    int64_t m_money = 0;
    bool m_exchangeShown = false, m_freeShown = false, m_webShown = false;
    std::unique_ptr<CUICardGameExchangeMoney> m_exchange;
    std::unique_ptr<CUICardGameFreeRechargeMoney> m_free;
    std::unique_ptr<CUICardGameWebRechargeMoney> m_web;
    std::unique_ptr<CMoneyExplain> m_explain;
    bool m_moneyTip = false;
};

// ---- make-room windows ----

class CUICardGameMakeRoom : public CUIBase {
public:
    static constexpr int kNameEdit = 4, kPasswordEdit = 5;
    static constexpr int kMaxName = 50, kMaxPassword = 6;
    CUICardGameMakeRoom(CUICardGame* owner, int channelKind);
    ~CUICardGameMakeRoom() override;
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnMouseMove() override { return cardui::MoveOverControls(*this); }
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    virtual void SetupStakes() = 0;
    void SelectStake(int index);
    virtual void HighlightStake(int index) = 0;
    virtual void CreateRoom() = 0;
    void SetSeats(int seats);
    int GetSeats() const { return m_seats; }
    int GetStakeIndex() const { return m_stakeIndex; }
    int GetChannelKind() const { return m_kind; }
    virtual int64_t GetStake(int index) const = 0;

protected:
    void LoadAndPrepare(const char* layout, size_t controls);
    // Reads the name, filters it and sends; the stake is the one passed.
    void SendRoom(int64_t stake);
    void CheckBox(int control, bool on);
    CUICardGame* m_owner;
    int m_kind;
    int m_seats = 5;
    int m_stakeIndex = 0;
};

class CUICardGameMakeRoomLowerRanking : public CUICardGameMakeRoom {
public:
    static constexpr size_t kControls = 13;
    CUICardGameMakeRoomLowerRanking(CUICardGame* owner, int channelKind);
    void SetupStakes() override;
    void HighlightStake(int index) override;
    void CreateRoom() override;
    void Deactivate() override;
    int64_t GetStake(int index) const override { return index >= 0 && index < 3 ? m_stakes[index] : 0; }

private:
    int m_stakes[3] = {100, 300, 500};
};

class CUICardGameMakeRoomHighRanking : public CUICardGameMakeRoom {
public:
    static constexpr size_t kControls = 14;
    CUICardGameMakeRoomHighRanking(CUICardGame* owner, int channelKind);
    bool OnLButtonUp() override;
    void SetupStakes() override;
    void HighlightStake(int index) override;
    void CreateRoom() override;
    int64_t GetStake(int index) const override { return index >= 0 && index < 4 ? m_stakes[index] : 0; }

private:
    int64_t m_stakes[4] = {1000000, 5000000, 10000000, 20000000};
};

// ---- help, banish, password ----

class CUICardGameHelp : public CUIBase {
public:
    static constexpr size_t kControls = 3;
    explicit CUICardGameHelp(CUICardGame* owner);
    void Fill(int page);
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnMouseMove() override { return cardui::MoveOverControls(*this); }
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Deactivate() override;
    CUIControlListBox* GetList() const;

private:
    CUICardGame* m_owner;
};

class CUICardGameBanish : public CUIBase {
public:
    static constexpr size_t kControls = 3;
    explicit CUICardGameBanish(CUICardGame* owner);
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Show() override;

private:
    CUICardGame* m_owner;
};

class CUICardGamePass : public CUIBase {
public:
    static constexpr size_t kControls = 3;
    static constexpr int kMaxPassword = 6;
    explicit CUICardGamePass(CUICardGameLobby* owner);
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnMouseMove() override { return cardui::MoveOverControls(*this); }
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    std::string GetPassword() const { return m_password; }

private:
    CUICardGameLobby* m_owner;
    std::string m_password;
};

// ---- lobbies (pages 2-7) ----

struct CardLobbyRoom {
    int number = 0;
    bool hasPassword = false;
    int players = 0, maxPlayers = 0;
    std::string name;
    int stakeLevel = 0;
};

class CUICardGameLobby : public CUIBase {
public:
    static constexpr int kRoomList = 6, kRoomName = 12, kRoomState = 13, kStake = 14, kPlayers = 15,
                         kPlayerList = 16, kPlayerName = 17, kPlayerMoney = 18, kLock = 19, kPageText = 24,
                         kChatArea = 25, kFirstSlot = 26, kFirstChatButton = 31;
    // 0.4999990 s, as the float 0x3EFFFFDE.
    static const float kClickPeriod;
    CUICardGameLobby(CUICardGame* owner, int channelKind);
    ~CUICardGameLobby() override;

    bool OnMouseMove() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    void SetRoomList(int page, int pageCount, const std::vector<CardRoomEntry>& rooms);
    void RefreshRoomRows();
    void ClearRoomList();
    void ClearRoomInfo();
    void SelectRoom();
    void SetRoomInfo(const CardRoomInfo& info);
    void JoinSelectedRoom();
    void EnterWithPassword();
    void HidePassword();
    void ShowMakeRoom();
    void HideMakeRoom();
    void LeaveLobby();
    void Refresh();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void SetFilter(int level);
    int64_t ShowSeatMoney(int seat);
    void OpenOneToOneChat(int seat);
    void ShowKindTitle();

    int GetChannelKind() const { return m_kind; }
    int GetSelectedRow() const { return m_selected; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    int GetFilter() const { return m_filter; }
    bool ClicksAllowed() const { return m_clicksAllowed; }
    const std::vector<CardLobbyRoom>& Rooms() const { return m_rooms; }
    CUIControlItemListBox* GetRoomList() const;
    CUICardGameMakeRoom* GetMakeRoom() const { return m_makeRoom.get(); }
    CUICardGamePass* GetPass() const { return m_pass.get(); }
    CUICardGameRoomChat* GetRoomChat() const { return m_roomChat.get(); }
    bool IsMakeRoomShown() const { return m_makeRoomShown; }
    bool IsPasswordShown() const { return m_passShown; }
    bool IsHighRanking() const { return m_high; }
    // "%s / %s" of the stake level's two texts and its colour; false for levels outside 4-7.
    static bool StakeLabel(int level, std::string& text, uint32_t& colour);
    static int StakeLevelOf(int64_t stake);

protected:
    // The construction after the layout loaded; false leaves the lobby unopenable.
    bool Build(const char* layout, size_t controls, bool high);
    // The release of one control (the click table).
    virtual void Click(int control);
    bool PressTaken(int control) const;
    bool ShowsStakeCells() const;
    void ShowBase();

    CUICardGame* m_owner;
    int m_kind;
    bool m_high = false;
    std::vector<CardLobbyRoom> m_rooms;
    CardRoomInfo m_info;
    int m_selected = -1;
    int m_pageCount = 1, m_page = 1, m_filter = 0;
    bool m_makeRoomShown = false, m_passShown = false;
    std::unique_ptr<CUICardGameMakeRoom> m_makeRoom;
    std::unique_ptr<CUICardGamePass> m_pass;
    float m_clickElapsed = 0.0f;
    bool m_clicksAllowed = true;
    bool m_listReceived = false;
    std::unique_ptr<CUICardGameRoomChat> m_roomChat;
    std::unique_ptr<CMoneyExplain> m_explain;
    bool m_moneyTip = false;
    int64_t m_tipAmount = 0;
};

class CUICardGameLobbyLowerRanking : public CUICardGameLobby {
public:
    static constexpr size_t kControlsWithChat = 36, kControls = 25;
    CUICardGameLobbyLowerRanking(CUICardGame* owner, int channelKind);
    void Show() override;
    void ShowSelectedListPlayer();

protected:
    void Click(int control) override;
};

class CUICardGameLobbyHighRanking : public CUICardGameLobby {
public:
    static constexpr size_t kControls = 41;
    CUICardGameLobbyHighRanking(CUICardGame* owner, int channelKind);
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;

protected:
    void Click(int control) override;
};
