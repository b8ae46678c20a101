#include "Interface3/PvpDungeon/UIHonorRewardWndManager.h"

#include "item/NuvorItemManager.h"

#include <algorithm>
#include <iterator>

void CUIHonorRewardWndManager::OnRewardConfirmed(int32_t flag, int32_t value) {
    if (value > 0 || (value == 0 && flag != 0)) NuvorItemManager::PostLine(NuvorItemManager::Text(2006028), 12);
    decisionList.clear();
    chosenItem = QR_ITEM();
    std::fill(std::begin(chosenReward), std::end(chosenReward), uint8_t(0));
}
