#pragma once
// Window 78, laid out by "GuildWar_Map_new.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIWorldMap_GuildWar : public CUIBase {
public:
    static constexpr int kWindowId = 78;
    explicit CUIWorldMap_GuildWar(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GuildWar_Map_new.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
