#pragma once
// Window 438, laid out by "EDungeon_List_Click.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CPartyRestrictMenu : public CUIBase {
public:
    static constexpr int kWindowId = 438;
    explicit CPartyRestrictMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("EDungeon_List_Click.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
