#pragma once
// Window 42: the quit countdown. Opening it counts 15 seconds down in a child dialog, then asks the
// application to quit; the dialog's Cancel closes the window and so cancels the quit.
#include "Interface/UIBase.h"

#include <memory>

class CUIMgr;
class CUIChildDlg;

class CUIExitWindow : public CUIBase {
public:
    static constexpr int kWindowId = 42;
    static constexpr int kDialogId = 134;
    static constexpr float kCountdownSeconds = 15.0f;

    CUIExitWindow(CUIMgr* manager, int x, int y, int width, int height);
    ~CUIExitWindow() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    CUIChildDlg* GetDialog() const { return m_dialog.get(); }
    float GetElapsed() const { return m_elapsed; }
    bool IsCounting() const { return m_counting; }
    // Rebuilds the three lines and lays the window out round the dialog.
    void RebuildLines();

private:
    void LayOut();

    std::unique_ptr<CUIChildDlg> m_dialog;
    float m_countdown = kCountdownSeconds;
    float m_elapsed = 0.0f;
    bool m_counting = false;
    CUIMgr* m_manager;
};
