#pragma once
// Window 219, laid out by "guildwar_entrance_Regen.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAreaOccupyGuildWarEntranceStep2 : public CUIBase {
public:
    static constexpr int kWindowId = 219;
    explicit CUIAreaOccupyGuildWarEntranceStep2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("guildwar_entrance_Regen.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
