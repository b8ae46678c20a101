#pragma once
// The baccarat hall (window 240): one window showing one of four pages, the channel page, the
// exchange booth, the table and a five-page help. The pages are children (id 277) whose layouts
// must hold an exact number of controls, else they stay unopenable. Buttons are known by their
// index in the layout. Every request goes through the model (BaccaratData.h).
#include "Interface/UIBase.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIBaccaratMgr;
class CUIGameRoom;
class CUIItemCountInput;

namespace baccaratui {
constexpr int kPageId = 277;
// A layout control's picture drawn whole at (x, y) on layer 2: plainly for alpha < 0, else with the
// alpha and white.
void DrawImage(const CUIBase& window, int control, float x, float y, int alpha = -1);
// Centres a page on the screen (halves rounded down) and places its controls.
void CentreOnScreen(CUIBase& page);
// The centre placement of a layout picture over the page: page x + width / 2 - picture width / 2.
void CentreOf(const CUIBase& page, const CUIBase& images, int control, int& x, int& y);
}  // namespace baccaratui

class CUIGameChannel : public CUIBase {
public:
    static constexpr size_t kControls = 9;
    explicit CUIGameChannel(CUIBaccaratMgr* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override;
    void RefreshChannelList();
    void GoToTablePage();
    void CloseHall();

private:
    void SelectRow(int row);
    CUIBaccaratMgr* m_owner;
};

class CUIChangeBooth : public CUIBase {
public:
    static constexpr size_t kControls = 10;
    explicit CUIChangeBooth(CUIBaccaratMgr* owner);
    ~CUIChangeBooth() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    void ChangeMoneyToGameMoney(int64_t amount);
    CUIItemCountInput* GetInput() const { return m_input.get(); }

private:
    void OpenInput();
    void EndInput();
    CUIBaccaratMgr* m_owner;
    std::unique_ptr<CUIItemCountInput> m_input;
    int m_mode = 0;
};

class CUIBaccaratHelp : public CUIBase {
public:
    static constexpr size_t kControls = 13;
    explicit CUIBaccaratHelp(CUIBaccaratMgr* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    uint16_t GetHelpPage() const { return m_page; }

private:
    void BackToChannels();
    CUIBaccaratMgr* m_owner;
    uint16_t m_page = 1;
};

// The table's overlay: chip stacks, banners, point digits, history marks and countdown digits.
class CUIBaccaratEtc : public CUIBase {
public:
    static constexpr size_t kControls = 39;
    static constexpr float kBannerSeconds = 2.5f;
    explicit CUIBaccaratEtc(CUIGameRoom* owner);
    void Update(float seconds) override;
    void Show() override;
    void ShowBanner(int kind);
    void ClearBanner(int kind);
    bool IsBannerOn(int kind) const { return kind >= 0 && kind < 7 && m_banners[kind]; }
    void SetChipUnit(int64_t unit) { m_chipUnit = unit; }
    // The chip kinds drawn for an amount (0 small, 1 middle, 2 large), left to right.
    std::vector<int> ChipKinds(int64_t amount) const;
    void DrawChipStack(int64_t amount, int x, int y);
    void DrawHandPoints();
    void DrawCountdownDigit(int digit);

private:
    CUIGameRoom* m_owner;
    int64_t m_chipUnit = 0;
    float m_chipWidth = 0.0f;
    float m_elapsed = 0.0f;
    uint8_t m_banners[7] = {};
    float m_bannerAge[7] = {};
};

// The cards of the table: the deck, the dealing and the five-step reveal.
class CUIPlayingCard : public CUIBase {
public:
    static constexpr size_t kControls = 149;
    static constexpr int kFadeStep = 25;
    static constexpr float kSpeed = 300.0f, kSqueezeSeconds = 4.0f;
    struct Rect {
        int left = 0, top = 0, right = 0;
    };
    explicit CUIPlayingCard(CUIGameRoom* owner);
    void Update(float seconds) override { m_elapsed = seconds; }
    void SetLayout(const Rect& prince, int dealerX, int dealerY, const Rect& bishop, const Rect& squeezePrince,
                   const Rect& squeezeBishop, const Rect& thirdPrince, const Rect& thirdBishop);
    void ResetFade();
    void DrawPhase(int phase);
    // Reveal progress: steps done (0..5), whether the round's end was handed on.
    int StepsDone() const { return m_stepsDone; }
    int DealtCount() const;
    float MovingX() const { return m_moveX; }
    int PrinceRestX(int card) const { return m_rest[0][card].x; }

private:
    struct Point {
        float x = 0, y = 0;
    };
    struct Fade {
        int back = 255, front = 0;
        bool done = false;
    };
    bool Move(float& value, float target, float step);
    bool StepFade();
    // Squeezes the card of the hand; true when it is over.
    bool Squeeze(int hand, int card, int x, int y);
    void DrawFace(int hand, int card, bool large, float x, float y, int alpha = -1);
    int Suit(int hand, int card) const;
    int Rank(int hand, int card) const;
    bool Deal();
    bool RevealPair(int hand);
    bool SettlePair(int hand);
    bool RevealThird();
    bool RevealThirdOf(int hand);
    void DrawAllFaces();

    CUIGameRoom* m_owner;
    float m_elapsed = 0.0f;
    float m_moveX = 0, m_moveY = 0;
    Point m_dealer;
    Rect m_squeeze[2], m_third[2];
    Point m_rest[2][3], m_anim[2][3];
    bool m_dealt[2][3] = {};
    // Reveal state: the step and its sub-stage; the fade and squeeze of the running stage.
    int m_stepsDone = 0;
    int m_stage = 0;
    bool m_thirdDone[2] = {};
    bool m_stepStarted = false;
    bool m_openPlayed = false;
    int m_backAlpha = 255, m_frontAlpha = 0;
    bool m_fadeFinished = false;
    float m_squeezeTimer = 0.0f;
    float m_squeezeDuration = kSqueezeSeconds;
};

class CUIRoomChat : public CUICardGameRoomChat {
public:
    static constexpr int kWindowId = 241;
    static constexpr short kBaccaratChat = 19;
    CUIRoomChat(CUIMgr* manager, int x, int y, int width, int height);
    void AddChatText(short type, const std::string& text, int style, const uint8_t* linkKinds,
                     CChattingLinkInfo* linkInfo, int linkCount) override;
    void RefreshInputPrefix() override;
    bool OnEditControlKey(int key) override;
};

class CUIGameRoom : public CUIBase {
public:
    static constexpr size_t kControls = 44;
    static constexpr int64_t kChips[8] = {10000, 100000, 500000, 1000000, 5000000, 10000000, 50000000, 100000000};
    explicit CUIGameRoom(CUIBaccaratMgr* owner);
    ~CUIGameRoom() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    void CancelPendingBet();
    void ClearPendingBet();
    void ResetCardLayout();
    void SetCardPhase(uint16_t phase) { m_phase = phase; }
    uint16_t GetCardPhase() const { return m_phase; }
    void ReturnToChannelPage();
    void ShowBanner(int kind) {
        if (m_etc) m_etc->ShowBanner(kind);
    }
    void ClearBanner(int kind) {
        if (m_etc) m_etc->ClearBanner(kind);
    }
    // The chip button's (3..10) checks and its take from game money.
    void AddChip(int64_t amount);
    void PlaceBet(int area);
    void Leave();
    // The countdown text of the timer and its colour this refresh (counts the refreshes).
    void RefreshCountdown();
    CUIPlayingCard* GetCards() const { return m_cards.get(); }
    CUIBaccaratEtc* GetEtc() const { return m_etc.get(); }
    CUIRoomChat* GetChat() const { return m_chat.get(); }
    uint32_t GetCountdownColour() const { return m_countdownColour; }
    int GetCountdownDigit() const { return m_countdownDigit; }

private:
    void DrawHistory();
    void DrawStacks();
    void WriteTexts();
    CUIBaccaratMgr* m_owner;
    std::unique_ptr<CUIPlayingCard> m_cards;
    std::unique_ptr<CUIRoomChat> m_chat;
    std::unique_ptr<CUIBaccaratEtc> m_etc;
    uint32_t m_blink = 0;
    bool m_flashOrange = true;
    uint16_t m_phase = 0;
    uint32_t m_countdownColour = 0xFF00FF00u;
    int m_countdownDigit = 0;
};

class CUIBaccaratMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 240;
    enum Page : uint16_t { kChannel = 0, kBooth = 1, kTable = 2, kHelp = 3 };
    explicit CUIBaccaratMgr(CUIMgr* manager);
    ~CUIBaccaratMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SelectPage(int page);
    // Close 240, select the page, open 240 again so that the page is activated.
    void SwitchPage(int page);
    // Opens the hall when closed, closes it when open.
    void Toggle();
    uint16_t GetPageIndex() const { return m_pageIndex; }
    CUIBase* GetCurrentPage() const { return m_page; }
    CUIGameChannel* GetChannelPage() const { return m_channel.get(); }
    CUIChangeBooth* GetBooth() const { return m_booth.get(); }
    CUIGameRoom* GetRoom() const { return m_room.get(); }
    CUIBaccaratHelp* GetHelp() const { return m_help.get(); }
    // A line for the table's room chat (241), which keeps types 5 and 19.
    void AddRoomChat(short type, const std::string& text, int style);
    // The model's steps of the table and the channel page (BaccaratHallChange).
    void OnModelChanged(int change) override;

    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool OnChar(int ch, int flags) override;
    void Update(float seconds) override;
    void Show() override;
    bool HitTest() override;
    bool CanOpen() override { return m_page && m_page->IsOpenable(); }

private:
    CUIMgr* m_manager;
    uint16_t m_pageIndex = kChannel;
    CUIBase* m_page = nullptr;
    std::unique_ptr<CUIGameChannel> m_channel;
    std::unique_ptr<CUIChangeBooth> m_booth;
    std::unique_ptr<CUIGameRoom> m_room;
    std::unique_ptr<CUIBaccaratHelp> m_help;
};

// Window 240 when it exists.
CUIBaccaratMgr* BaccaratHall();
