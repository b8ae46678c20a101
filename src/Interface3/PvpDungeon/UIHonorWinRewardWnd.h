#pragma once
// Window 506, laid out by "KillingList_honor_reward_C.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIHonorWinRewardWnd : public CUIBase {
public:
    static constexpr int kWindowId = 506;
    explicit CUIHonorWinRewardWnd(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_honor_reward_C.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    std::vector<uint8_t> rewardList;  // another player's reward list, kept whole

private:
    CUIMgr* m_manager;
};
