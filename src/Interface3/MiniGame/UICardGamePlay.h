#pragma once
// The card table window base: the operations the card-game rules and window 331 drive. The
// tables draw the seats, cards, chips and bet buttons; what the rules need is the state they keep
// here and the calls that update it.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUICardGame;
class CCardGameRule;

class CUICardGamePlay : public CUIBase {
public:
    static constexpr int kSeats = 5;
    static constexpr int kBetActions = 7;

    CUICardGamePlay(CUICardGame* owner, CCardGameRule* rule) : CUIBase(kInnerWindowId), m_owner(owner), m_rule(rule) {}
    CUICardGame* GetOwner() const { return m_owner; }
    CCardGameRule* GetRule() const { return m_rule; }

    virtual void EnterRoom(const std::string& title) {
        m_title = title;
        ShowStartButton(false);
        DisableBetButtons();
        RefreshSeats();
    }
    virtual void AddGameText(const std::string& text, int colour) { (void)text, (void)colour; }
    virtual void SetActiveSeat(int position) { activeSeat = position; }
    virtual void SetThinkingSeat(int position) { thinkingSeat = position; }
    virtual void RefreshSeats() {}
    virtual void ShowOwnHand() {}
    virtual void ClearPot() { potChips = 0; }
    virtual void AddChipToPot() { ++potChips; }
    virtual void ShowPotTotal() {}
    virtual void ShowTurnStake() {}
    virtual void ShowSeatMoney(int position, int64_t money, int64_t bet, uint32_t entityId) {
        (void)position, (void)money, (void)bet, (void)entityId;
    }
    virtual void ShowGameGain(int64_t amount) { gain = amount; }
    virtual void ShowBanishButtons(bool on) { banishButtons = on; }
    virtual void ShowTurnTimer() {}
    virtual void ShowBetAction(int position, int actionBit) { actionSeat = position, actionBits = actionBit; }
    virtual void ShowStartButton(bool on) { startButton = on; }
    virtual void ShowStartSign(bool on) { startSign = on; }
    virtual void EnableBetButton(int action, bool on) {
        if (action >= 0 && action < kBetActions) betEnabled[action] = on;
        thinkingSeat = -1;
    }
    void DisableBetButtons() {
        for (int a = 0; a < kBetActions; ++a) EnableBetButton(a, false);
    }
    virtual void SetSeatFolded(int position, bool on) {
        if (position >= 0 && position < kSeats) folded[position] = on;
    }
    void SetAllSeatsFolded(bool on) {
        for (int p = 0; p < kSeats; ++p) SetSeatFolded(p, on);
    }
    virtual void SetChoiceMode(bool on) { choiceMode = on; }
    // Leaves the card choice (a failed exchange): the own cards show again.
    virtual void LeaveChoice() { SetChoiceMode(false); }
    virtual void SetGameInProgress(bool on) { gameInProgress = on; }
    virtual void SetPotScatter() { potScatter = true; }
    virtual void SetResultAnimation(bool on) { resultAnimation = on; }
    virtual void SetResultFrame(int frame) { resultFrame = frame; }
    virtual void ClearSeatResults() {}
    virtual void SetSeatStatusText(int position, const std::string& text) {
        if (position >= 0 && position < kSeats) statusText[position] = text;
    }
    void ClearSeatStatusTexts() {
        for (int p = 0; p < kSeats; ++p) SetSeatStatusText(p, "");
    }
    virtual void ClearExchangeMarks() {}
    virtual void ShowSeatBet(int position, int64_t amount) { (void)position, (void)amount; }
    // The result of a game is shown: the result marks start their animation.
    void ShowGameResult() {
        SetResultAnimation(true);
        SetResultFrame(0);
    }

    // Table state the rules read and set.
    int activeSeat = -1;
    int thinkingSeat = -1;
    int actionSeat = -1;
    int actionBits = 0;
    int potChips = 0;
    int64_t gain = 0;
    int resultFrame = 0;
    bool banishButtons = false;
    bool startButton = false;
    bool startSign = false;
    bool choiceMode = false;
    bool gameInProgress = false;
    bool potScatter = false;
    bool resultAnimation = false;
    bool autoBet = false;
    // A minimised one-to-one chat holds an unread line.
    bool chatNotice = false;
    bool betEnabled[kBetActions] = {};
    bool folded[kSeats] = {};
    std::string statusText[kSeats];

protected:
    std::string m_title;

private:
    CUICardGame* m_owner;
    CCardGameRule* m_rule;
};

// The two-card game's table (page 8).
class CUISutdaPlay : public CUICardGamePlay {
public:
    using CUICardGamePlay::CUICardGamePlay;
    // A seat event of the server, handled on the next update.
    virtual void TakeSeatEvent(int value, uint32_t entityId, uint32_t gameNumber) {
        seatEvent = value, seatEventId = entityId, seatEventNumber = gameNumber;
        pendingEvent = true;
    }
    virtual void ResetDealLayout() {}
    virtual void ShowSubMode(int value) { subMode = value; }
    virtual void ClearChoiceState() { SetChoiceMode(false); }
    virtual void SetResultState() { resultState = true; }

    int seatEvent = 0;
    uint32_t seatEventId = 0, seatEventNumber = 0;
    int subMode = 0;
    bool pendingEvent = false;
    bool resultState = false;
};

// The four-card and three-card games' tables (pages 9 and 10): both let the player choose cards
// in the exchange stages.
class CUIBadugiPokerPlay : public CUICardGamePlay {
public:
    using CUICardGamePlay::CUICardGamePlay;
    virtual void TakeSeatEvent(int value, uint32_t entityId, uint32_t gameNumber) {
        seatEvent = value, seatEventId = entityId, seatEventNumber = gameNumber;
        pendingEvent = 1;
    }
    virtual void ResetDealLayout() {}
    // The exchange stage's picture and voice.
    virtual void ShowSubMode(int subMode) { shownSubMode = subMode; }
    void LeaveChoice() override {
        selection[0] = selection[1] = selection[2] = selection[3] = 0;
        CUICardGamePlay::LeaveChoice();
    }
    void ClearChoiceAndExchange() {
        selection[0] = selection[1] = selection[2] = selection[3] = 0;
        choiceAllowed = 0;
        exchangeCounter = 0;
    }

    int seatEvent = 0;
    uint32_t seatEventId = 0, seatEventNumber = 0;
    uint8_t pendingEvent = 0;
    uint8_t choiceAllowed = 0;
    uint8_t selection[4] = {};
    int selectedMark = 255;
    int shownSubMode = 0;
    int exchangeCounter = 0;
};

class CUI20BadugiPokerPlay : public CUIBadugiPokerPlay {
public:
    using CUIBadugiPokerPlay::CUIBadugiPokerPlay;
};
