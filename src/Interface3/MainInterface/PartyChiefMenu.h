#pragma once
// Window 437, laid out by "Mini_Party_Click_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CPartyChiefMenu : public CUIBase {
public:
    static constexpr int kWindowId = 437;
    explicit CPartyChiefMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Mini_Party_Click_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
