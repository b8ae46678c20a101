#pragma once
// Window 440, laid out by "Guild_3_Skillpoint.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildSkillPointBuyDlg : public CUIBase {
public:
    static constexpr int kWindowId = 440;
    explicit CUIGuildSkillPointBuyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_3_Skillpoint.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
