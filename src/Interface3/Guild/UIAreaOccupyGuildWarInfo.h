#pragma once
// Window 218, laid out by "GuildWar_info.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarInfo : public CUIBase {
public:
    static constexpr int kWindowId = 218;
    CUIAreaOccupyGuildWarInfo(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("GuildWar_info.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
