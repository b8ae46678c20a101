#pragma once
// Window 245, laid out by "Skill_P_Window.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUISkillPointInit : public CUIBase {
public:
    static constexpr int kWindowId = 245;
    explicit CUISkillPointInit(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Skill_P_Window.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool openedAtNpc = false;

private:
    CUIMgr* m_manager;
};
