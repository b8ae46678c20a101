#pragma once
// Window 42: the quit countdown. Opening it counts 15 seconds down in a child dialog, then asks the
// application to quit; the dialog's Cancel closes the window and so cancels the quit.
#include "Interface3/MainInterface/UICountdownDlgWindow.h"

class CUIExitWindow : public CUICountdownDlgWindow {
public:
    static constexpr int kWindowId = 42;
    static constexpr float kCountdownSeconds = 15.0f;

    CUIExitWindow(CUIMgr* manager, int x, int y, int width, int height);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;
    // Rebuilds the three lines and lays the window out round the dialog.
    void RebuildLines() override;
};
