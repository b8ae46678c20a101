#pragma once
// Window 324, laid out by "07_Help_Change.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialHelpChange : public CUIBase {
public:
    static constexpr int kWindowId = 324;
    explicit CUITutorialHelpChange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Help_Change.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
