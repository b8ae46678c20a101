#pragma once
// Window 83, laid out by "Mini_Party_new.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMiniPartyMemberStatus : public CUIBase {
public:
    static constexpr int kWindowId = 83;
    CUIMiniPartyMemberStatus(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Mini_Party_new.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
