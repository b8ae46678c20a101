#pragma once
// Window 473.
#include "Interface/UIBase.h"
#include "item/QrItem.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIHonorRewardWndManager : public CUIBase {
public:
    static constexpr int kWindowId = 473;
    explicit CUIHonorRewardWndManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // What the honor answers hand over, kept whole for the pages that show them.
    std::vector<uint8_t> receivedItem;    // the item record of the last honor item received
    std::vector<uint8_t> rewardList;      // the reward list answer of the local player
    std::vector<uint8_t> decisionList;    // the reward decision page's list
    std::vector<uint8_t> rewardNotice;    // the two values of the reward notice
    uint8_t chosenReward[10] = {};        // the chosen reward the decide answer names
    QR_ITEM chosenItem;                   // the item record the reward page has chosen
    // The reward page after a confirm answer: text 2006028 for a positive value, or value 0 with
    // the flag set; then the page starts anew.
    void OnRewardConfirmed(int32_t flag, int32_t value);

private:
    CUIMgr* m_manager;
};
