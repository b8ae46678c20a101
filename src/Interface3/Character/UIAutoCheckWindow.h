#pragma once
// Window 256, laid out by "Auto_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAutoCheckWindow : public CUIBase {
public:
    static constexpr int kWindowId = 256;
    explicit CUIAutoCheckWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Auto_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
