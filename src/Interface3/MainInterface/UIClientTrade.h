#pragma once
// Window 35, laid out by "ClientTrade.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIClientTrade : public CUIBase {
public:
    static constexpr int kWindowId = 35;
    explicit CUIClientTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("ClientTrade.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
