#pragma once
// Window 130, laid out by "GuildName.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUINpcGuildManager : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 130;
    explicit CUINpcGuildManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GuildName.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
