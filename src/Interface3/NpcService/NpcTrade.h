#pragma once
// Window 36, laid out by "NpcTrade_Mgr.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CNpcTrade : public CUIBase {
public:
    static constexpr int kWindowId = 36;
    explicit CNpcTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("NpcTrade_Mgr.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
