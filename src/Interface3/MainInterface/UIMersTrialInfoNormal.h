#pragma once
// Window 558, laid out by "trinity_tuto_info_n.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMersTrialInfoNormal : public CUIBase {
public:
    static constexpr int kWindowId = 558;
    explicit CUIMersTrialInfoNormal(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("trinity_tuto_info_n.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
