#pragma once
// Window 411, laid out by "Release_Belong.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIReleaseBelong : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 411;
    explicit CUIReleaseBelong(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Release_Belong.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
