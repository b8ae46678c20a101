#pragma once
// Window 530, laid out by "BattlePVP_status.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPVPBattlefieldForHonorStatus : public CUIBase {
public:
    static constexpr int kWindowId = 530;
    explicit CUIPVPBattlefieldForHonorStatus(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("BattlePVP_status.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
