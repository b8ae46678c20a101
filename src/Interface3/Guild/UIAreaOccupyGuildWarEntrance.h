#pragma once
// Window 217, laid out by "GuildWar_Entrance.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarEntrance : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 217;
    explicit CUIAreaOccupyGuildWarEntrance(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GuildWar_Entrance.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
