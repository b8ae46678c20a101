#pragma once
// Window 421, laid out by "edungeon_sclear1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunStageReward : public CUIBase {
public:
    static constexpr int kWindowId = 421;
    explicit CUIIndunStageReward(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_sclear1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
