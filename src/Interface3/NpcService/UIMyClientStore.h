#pragma once
// Window 33, laid out by "UserTrade_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMyClientStore : public CUIBase {
public:
    static constexpr int kWindowId = 33;
    explicit CUIMyClientStore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("UserTrade_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
