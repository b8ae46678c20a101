#pragma once
// Window 382, laid out by "PartyBootyDivision.ui": the party's loot division, played as a card
// game. The members stake money and up to three items (phase 8), pick one of three cards (phase 10)
// and the server names the winners (phases 4-6); phase 12 ends it. Each change goes to the server
// with 0x1716 and the server answers every member with the six seats (0x1717).
#include "Interface/UIBase.h"
#include "Network/PartyMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class NuvorItem;

struct BootySeat {
    bool joined = false;
    bool confirmed = false;
    uint32_t characterId = 0;
    int64_t money = 0;
    std::array<std::unique_ptr<NuvorItem>, 3> items;
    uint16_t choice = 0;
    bool chosen = false;
    uint8_t phase = 0;
    void Clear();
};

class CUIPartyBootyDivision : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPartyLootDivisionWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kSeats = 6;
    static constexpr int kStakeSlots = kLootStakeSlots;
    static constexpr size_t kControls = 88;
    static constexpr size_t kNoticeSize = kPartyLootListSize, kEntrySize = 200;
    static constexpr uint8_t kStartKind = 7;
    static constexpr int kNoticeFrames = 50;
    static constexpr float kStakeSeconds = 30.0f, kCardSeconds = 10.0f;
    enum Control { kTitle = 0, kClose = 1, kStakeEdit = 2, kFirstName = 3, kFirstMoney = 9, kFirstCard = 15,
                   kFirstSeatMark = 18, kFirstSeatItem = 48, kFirstOffer = 66, kStatus = 69, kNotice = 70,
                   kCountdown = 71, kFirstConfirmed = 72, kFirstPicked = 78, kFirstOwnMark = 84, kConfirm = 87 };
    enum Phase : uint8_t { kDraw = 4, kWin = 5, kLose = 6, kStart = 7, kStaking = 8, kStakesClosed = 9,
                           kCardChoice = 10, kNotTaking = 11, kEnded = 12 };

    explicit CUIPartyBootyDivision(CUIMgr* manager);
    ~CUIPartyBootyDivision() override;
    CUIMgr* GetManager() const { return m_manager; }

    // ---- state and messages ----
    // Asks the server to start a division: kind 7, the player's character id, no money, no items.
    void RequestStart();
    // Empties the three offer slots, playing each item's sound; release also clears the items'
    // in-use marks.
    void ReleaseOfferedItems(bool release);
    // True, after posting the staked-money refusal, while a positive money stake is entered.
    bool IsMoneyStaked() const;
    // The same asked of window 382 of the window manager; false without it.
    static bool IsMoneyStakedIn(CUIMgr* manager);
    // The request of the own state (action 0: the own phase).
    void SendState(uint8_t action);
    // The notice's 1,201 bytes; a shorter body changes nothing.
    void ApplyDivisionNotice(const uint8_t* notice, size_t size);
    static void ShowError(int code);
    // The text of a result code; empty for the codes that print "Error Code : N".
    static std::string ErrorText(int code);
    void Reset();
    void OnPhase();
    void CommitStake();
    void ToggleConfirm();
    void ChooseCard(int card);
    void OfferItem(int slot);
    void WithdrawItem(int slot);

    // ---- face ----
    void Show() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void UpdateStatusLines(const std::string& notice);
    void AnnounceResult();
    bool IsRefused(int control);
    void DrawSeats();
    void DrawTimer();
    void DrawCardCovers();
    void WatchStakeEdit();

    std::array<BootySeat, kSeats> seats;
    bool joined = false, confirmed = false;
    uint32_t ownId = 0;
    int64_t stake = 0;
    std::array<NuvorItem*, kStakeSlots> offeredItems{};
    uint16_t choice = 0;
    bool chosen = false;
    uint8_t phase = 0;
    bool requestPending = false;
    bool revealing = false;
    float countdown = 0.0f;
    double lastTick = 0.0;
    std::string noticeText, statusText;
    int32_t coverAlpha = 255;
    NuvorItem* hoveredItem = nullptr;
    // Display state.
    bool noticeSoundArmed = true;
    int32_t noticeAge = 0;
    bool countdownMusicArmed = true;
    int32_t blinkFrames = 0;
    bool blinkPhase = true;
    bool revealSoundArmed = true;
    bool stakeBoxFocused = false;
    uint32_t countdownColour = 0xFF00FF00u;

private:
    // The amount in the stake box; false (text 1088 shown) when it is above the player's money.
    bool ReadStake(int64_t& amount);
    void SetVisible(int control, bool visible);
    void DrawItem(NuvorItem* item, CUIControlBase* at);
    void SetText(int control, const std::string& text, uint32_t colour);
    BootySeat* OwnSeat();

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
