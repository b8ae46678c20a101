#pragma once
// Window 181, laid out by "Skill_DE_EraseAbility.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIEraseAbility : public CUIBase {
public:
    static constexpr int kWindowId = 181;
    explicit CUIEraseAbility(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Skill_DE_EraseAbility.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
