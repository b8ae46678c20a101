#pragma once
// Window 215, laid out by "GuildWar_Decision.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarAllianceReqDlg : public CUIBase {
public:
    static constexpr int kWindowId = 215;
    explicit CUIAreaOccupyGuildWarAllianceReqDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GuildWar_Decision.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
