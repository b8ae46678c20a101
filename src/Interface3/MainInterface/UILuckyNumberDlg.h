#pragma once
// Window 562 ("LuckyNumber.ui"): the seven rows of the lucky number event. Each row shows the
// event's number and the number the player drew; the player presses a row's pick button, the
// server draws (0x184B) and two digit wheels spin until they stop on the drawn number.
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

// The lucky number event runs on this server (the mini-map bar's button asks for it only then).
// No message of the server changes it here: the event clock of the watcher decides when picking
// is open, so the flag stays on.
extern int g_LuckyNumberEventOn;

class CUILuckyNumberDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 562;
    static constexpr int kControlCount = 258;
    static constexpr int kRows = 7;
    enum Control {
        kTitle = 0, kClose = 1, kFirstRewardName = 2, kCountdownText = 9, kRewardButton = 10, kIdleButton = 11,
        kEventTens = 12, kEventOnes = 54, kFirstPick = 124, kFirstWaitMark = 131, kPickTens = 138, kPickOnes = 180,
        kFirstRewardIcon = 250, kCountdownPanel = 257
    };
    static constexpr int kCountdownTextId = 19460;
    static constexpr int kMaxRemaining = 3600;

    explicit CUILuckyNumberDlg(CUIMgr* manager);
    ~CUILuckyNumberDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The 0x184A answer: the event's rows, the player's picks and the seconds until picking opens.
    void SetData(int eventId, int tier, const uint8_t eventNumbers[kRows], const uint8_t picks[kRows], int remaining);
    // -1 no countdown, 0 picking open now, 1-3600 counts down from the server time; more is refused.
    void SetRemainingTime(int seconds);
    // The watcher's countdown start: the same as SetRemainingTime.
    void StartCountdown(int seconds) { SetRemainingTime(seconds); }
    // value shown as the row's drawn number; 0 hides it and mode picks the button (1), the waiting
    // mark (0) or neither (-1).
    void SetRowState(int row, int value, int mode);
    // The 0x184B answer: the wheels of row spin to number.
    void StartSpin(int row, int number);
    void ClearBusy() { pickBusy = false; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    // The answer on the event board (eventreward::GetBoard()).
    void OnModelChanged(int change) override;

    // The two flags the event clock sets: the event time is over (the bar's button closes the
    // window then), and a pick is outstanding.
    int eventClosed = 0;
    int pickBusy = 0;

    int GetSelectableRow() const { return selectableRow; }
    int GetSpinPhase() const { return phase; }
    int64_t GetDeadline() const { return deadline; }
    int GetBlinkCount() const { return blinkCount; }
    uint8_t GetPick(int row) const { return row >= 0 && row < kRows ? picks[row] : 0; }
    NuvorItem* GetReward(int r) const { return r >= 0 && r < kRows ? rewards[r] : nullptr; }

private:
    void ClearRewards();
    void ResetSpin();

    CUIMgr* m_manager;
    int grabX = 0, grabY = 0;
    uint8_t eventNumbers[kRows] = {};
    uint8_t picks[kRows] = {};
    NuvorItem* rewards[kRows] = {};
    int selectableRow = -1;
    int hoveredReward = -1;
    int64_t deadline = -1;
    int phase = 0;
    int spinRow = -1;
    int tensCounter = -1, onesCounter = -1;
    int targetTens = -1, targetOnes = -1;
    float elapsed = 0.0f;
    float nextTick = 0.02f;
    bool blinkOn = false;
    int blinkCount = 0;
};
