#pragma once
// Window 571, laid out by "safereinforce.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUISafeReinforceDlg : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 571;
    explicit CUISafeReinforceDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("safereinforce.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
