#pragma once
// Window 441, laid out by "Guild_3_Guildpoint.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGuildPointBuyDlg : public CUIBase {
public:
    static constexpr int kWindowId = 441;
    explicit CUIGuildPointBuyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_3_Guildpoint.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
