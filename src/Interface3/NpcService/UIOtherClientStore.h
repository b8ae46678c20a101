#pragma once
// Window 34, laid out by "UserTrade_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIOtherClientStore : public CUIBase {
public:
    static constexpr int kWindowId = 34;
    explicit CUIOtherClientStore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("UserTrade_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
