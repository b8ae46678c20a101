#pragma once
// Window 556, laid out by "07_cuser_mecro.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMersTrialTargetingIcon : public CUIBase {
public:
    static constexpr int kWindowId = 556;
    explicit CUIMersTrialTargetingIcon(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_cuser_mecro.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
