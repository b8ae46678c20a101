#pragma once
// Window 532, laid out by "BattlePVP_mall.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPVPBattlefieldForHonorMall : public CUIBase {
public:
    static constexpr int kWindowId = 532;
    explicit CUIPVPBattlefieldForHonorMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("BattlePVP_mall.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
