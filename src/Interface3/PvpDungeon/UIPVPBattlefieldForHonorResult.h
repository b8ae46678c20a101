#pragma once
// Window 531, laid out by "battlepvp_result.ui": the battle's result, its reward items and the
// claim button. Controls: 0 claim, 1 winner text, 2 and 3 the first two values, 5, 7 and 9 the
// reward item places, 10 and 11 the last two values.
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIPVPBattlefieldForHonorResult : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 531;
    // The battlefield's result record, read from its model.
    void OnModelChanged(int change) override;
    static constexpr int kResultSize = 25;
    static constexpr int kMaxRewards = 3;
    enum Control { kClaim = 0, kWinnerText = 1 };
    explicit CUIPVPBattlefieldForHonorResult(CUIMgr* manager);
    ~CUIPVPBattlefieldForHonorResult() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The 25-byte result record: the winner byte, then six 32-bit values.
    void SetResult(const uint8_t* record);
    void ClearRewardItems();
    int GetRewardCount() const { return m_rewardCount; }
    NuvorItem* GetReward(int i) const { return i >= 0 && i < m_rewardCount ? m_rewards[i] : nullptr; }
    bool IsRewardPending() const { return m_rewardPending; }

    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    void Show() override;
    void Deactivate() override;
    void Activate() override;
    void ResetPosition() override;
    void OnResolutionChanged() override { ResetPosition(); }

private:
    CUIMgr* m_manager;
    NuvorItem* m_rewards[kMaxRewards] = {};
    int m_rewardCount = 0;
    bool m_rewardPending = false;
};
