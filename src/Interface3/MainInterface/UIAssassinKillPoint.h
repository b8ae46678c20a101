#pragma once
// Window 375, laid out by "08_Kill_Massage.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAssassinKillPoint : public CUIBase {
public:
    static constexpr int kWindowId = 375;
    explicit CUIAssassinKillPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Kill_Massage.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
