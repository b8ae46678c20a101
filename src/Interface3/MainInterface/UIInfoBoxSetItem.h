#pragma once
// Window 443, laid out by "ChildDlg.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIInfoBoxSetItem : public CUIBase {
public:
    static constexpr int kWindowId = 443;
    CUIInfoBoxSetItem(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("ChildDlg.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
