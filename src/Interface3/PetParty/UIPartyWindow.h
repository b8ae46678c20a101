#pragma once
// Window 15, laid out by "Party_new.ui".
#include "Interface/UIBase.h"

class CUIMgr;
class CPartyMgr;

class CUIPartyWindow : public CUIBase {
public:
    static constexpr int kWindowId = 15;
    CUIPartyWindow(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Party_new.ui");
    }
    // The local player's party, given by the main interface once the player exists.
    CPartyMgr* party = nullptr;
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
