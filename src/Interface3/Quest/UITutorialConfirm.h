#pragma once
// Window 333, laid out by "07_tutoconfirm.ui": control 0 confirms leaving the tutorial (only inside
// a tutorial room), control 1 cancels.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

class CUIMgr;

class CUITutorialConfirm : public CUIBase {
public:
    static constexpr int kWindowId = screens::kTutorialConfirmWindow;
    explicit CUITutorialConfirm(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
};
