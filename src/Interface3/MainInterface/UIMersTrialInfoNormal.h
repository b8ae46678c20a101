#pragma once
// Window 558, laid out by "trinity_tuto_info_n.ui": the trial's plain help panel (controls 1 to 3
// hidden when built); control 0 closes it.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMersTrialInfoNormal : public CUIBase {
public:
    static constexpr int kWindowId = 558;
    explicit CUIMersTrialInfoNormal(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
};
