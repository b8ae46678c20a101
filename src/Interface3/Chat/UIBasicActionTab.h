#pragma once
// Window 17, laid out by "BasicAction_Move_Mgr.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBasicActionTab : public CUIBase {
public:
    static constexpr int kWindowId = 17;
    explicit CUIBasicActionTab(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("BasicAction_Move_Mgr.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
