#pragma once
// Window 532, laid out by "BattlePVP_mall.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIPVPBattlefieldForHonorMall : public CUIBase {
public:
    static constexpr int kWindowId = 532;
    explicit CUIPVPBattlefieldForHonorMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("BattlePVP_mall.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    std::vector<uint8_t> lastPurchase;  // the mall's buy answer, kept whole

private:
    CUIMgr* m_manager;
};
