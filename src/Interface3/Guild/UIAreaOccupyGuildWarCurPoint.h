#pragma once
// Window 214, laid out by "GuildWar_Point.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarCurPoint : public CUIBase {
public:
    static constexpr int kWindowId = 214;
    explicit CUIAreaOccupyGuildWarCurPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GuildWar_Point.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
