#pragma once
// Window 384, laid out by "08_GMWindowMain.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindow : public CUIBase {
public:
    static constexpr int kWindowId = 384;
    explicit CGMWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowMain.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
