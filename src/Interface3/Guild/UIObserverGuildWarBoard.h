#pragma once
// Window 223, laid out by "guildwar_info_ob.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIObserverGuildWarBoard : public CUIBase {
public:
    static constexpr int kWindowId = 223;
    explicit CUIObserverGuildWarBoard(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("guildwar_info_ob.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
