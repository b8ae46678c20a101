#pragma once
// Window 245, laid out by "Skill_P_Window.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUISkillPointInit : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 245;
    explicit CUISkillPointInit(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Skill_P_Window.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool openedAtNpc = false;
    // The reset item it was opened with (type and id), and whether its use was confirmed.
    uint32_t itemType = 0, itemId = 0;
    bool confirmed = false;

private:
    CUIMgr* m_manager;
};
