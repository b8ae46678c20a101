#pragma once
// Window 557, laid out by "trinity_tuto_info_m.ui": the trial's help panel with the mouse pictures
// (controls 3 to 8, hidden when built); control 0 closes it.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMersTrialInfoWithMouse : public CUIBase {
public:
    static constexpr int kWindowId = 557;
    explicit CUIMersTrialInfoWithMouse(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
};
