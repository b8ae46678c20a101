#pragma once
// Window 181, laid out by "Skill_DE_EraseAbility.ui".
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIEraseAbility : public CUIBase {
public:
    static constexpr int kWindowId = 181;
    explicit CUIEraseAbility(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Skill_DE_EraseAbility.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Takes the local player's skill points again after an erase answer.
    void Refresh();
    int32_t GetShownSkillPoints() const { return m_skillPoints; }

private:
    CUIMgr* m_manager;
    int32_t m_skillPoints = 0;
};
