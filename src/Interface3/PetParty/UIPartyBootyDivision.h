#pragma once
// Window 382, laid out by "PartyBootyDivision.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPartyBootyDivision : public CUIBase {
public:
    static constexpr int kWindowId = 382;
    explicit CUIPartyBootyDivision(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("PartyBootyDivision.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
