#pragma once
// Window 420, laid out by "edungeon_mission1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunMission : public CUIBase {
public:
    static constexpr int kWindowId = 420;
    explicit CUIIndunMission(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_mission1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
