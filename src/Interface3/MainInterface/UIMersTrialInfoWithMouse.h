#pragma once
// Window 557, laid out by "trinity_tuto_info_m.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMersTrialInfoWithMouse : public CUIBase {
public:
    static constexpr int kWindowId = 557;
    explicit CUIMersTrialInfoWithMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("trinity_tuto_info_m.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
