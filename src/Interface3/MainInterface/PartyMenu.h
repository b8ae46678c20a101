#pragma once
// Window 436, laid out by "Mini_Party_Click_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CPartyMenu : public CUIBase {
public:
    static constexpr int kWindowId = 436;
    explicit CPartyMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Mini_Party_Click_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
