#pragma once
// Window 419, laid out by "edungeon_Partylist.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunPartyList : public CUIBase {
public:
    static constexpr int kWindowId = 419;
    explicit CUIIndunPartyList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_Partylist.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
