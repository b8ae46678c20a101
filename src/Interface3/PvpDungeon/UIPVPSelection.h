#pragma once
// Window 528, laid out by "SelectPvP.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPVPSelection : public CUIBase {
public:
    static constexpr int kWindowId = 528;
    explicit CUIPVPSelection(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("SelectPvP.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
