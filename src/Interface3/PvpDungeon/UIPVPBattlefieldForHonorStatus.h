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
    // Seconds left in the running phase, from the battlefield state each frame.
    void SetRemainTime(int seconds) { m_remaining = seconds; }
    int GetRemainTime() const { return m_remaining; }

private:
    CUIMgr* m_manager;
    int m_remaining = 0;
};
