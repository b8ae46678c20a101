#pragma once
// Window 529, laid out by "BattlePVP_position.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPVPBattlefieldForHonorEntrance : public CUIBase {
public:
    static constexpr int kWindowId = 529;
    explicit CUIPVPBattlefieldForHonorEntrance(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("BattlePVP_position.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
