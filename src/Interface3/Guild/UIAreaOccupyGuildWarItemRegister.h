#pragma once
// Window 216, laid out by "GuildWar_Item.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarItemRegister : public CUIBase {
public:
    static constexpr int kWindowId = 216;
    explicit CUIAreaOccupyGuildWarItemRegister(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("GuildWar_Item.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
