#pragma once
// Window 325, laid out by "07_Help_Mark.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialHelpMark : public CUIBase {
public:
    static constexpr int kWindowId = 325;
    explicit CUITutorialHelpMark(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Help_Mark.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
