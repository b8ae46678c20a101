#pragma once
// Window 30: ten seconds in a child dialog before the client leaves the world for the character
// choice; the dialog's Cancel closes the window and so cancels the restart.
#include "Interface3/MainInterface/UICountdownDlgWindow.h"

class CUIRestart : public CUICountdownDlgWindow {
public:
    static constexpr int kWindowId = 30;
    static constexpr int kTradeWindowId = 35;
    static constexpr float kCountdownSeconds = 10.0f;
    static constexpr int kLeaveWorldPauseMs = 1000;

    CUIRestart(CUIMgr* manager, int x, int y, int width, int height);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;
    void RebuildLines() override;

    // Saves the options, asks for the gate frame, ends the map session and the world's state and
    // sends the return to the character choice (not in local mode).
    static void LeaveWorld();
};
