#pragma once
// Window 563 ("LuckyNumber_Reward.ui"): the lucky number rows with the matched picks blinking,
// the number of matches and the claim button (0x184D).
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUILuckyRewardDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 563;
    static constexpr int kControlCount = 243;
    static constexpr int kRows = 7;
    enum Control {
        kTitle = 0, kClose = 1, kFirstRewardName = 2, kResultText = 9, kClaimButton = 10, kEventTens = 11,
        kEventOnes = 53, kPickTens = 123, kPickOnes = 165, kFirstRewardIcon = 235, kClaimedMark = 242
    };
    static constexpr int kMatchesText = 19461, kNoRewardText = 19462, kClaimedText = 19464;

    explicit CUILuckyRewardDlg(CUIMgr* manager);
    ~CUILuckyRewardDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The 0x184C answer.
    void SetData(int eventId, int tier, int matches, const uint8_t eventNumbers[kRows], const uint8_t picks[kRows],
                 int claimable);
    // The 0x184D answer: the reward won (1-7) is named in the chat.
    void ClaimResult(int number);
    void ClearBusy() { claimBusy = false; }

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    // The answer on the event board (eventreward::GetBoard()).
    void OnModelChanged(int change) override;

    int GetMatches() const { return matches; }
    bool IsBlinking() const { return blinking; }
    bool IsClaimBusy() const { return claimBusy; }
    int GetBlinkCount() const { return blinkCount; }

private:
    void ClearRewards();

    CUIMgr* m_manager;
    int grabX = 0, grabY = 0;
    uint8_t eventNumbers[kRows] = {};
    uint8_t picks[kRows] = {};
    NuvorItem* rewards[kRows] = {};
    int eventId = 0;
    int tier = 0;
    int hoveredReward = -1;
    int matches = 0;
    bool claimBusy = false;
    bool blinking = false;
    bool blinkOn = false;
    int blinkCount = 0;
    float elapsed = 0.0f;
};
