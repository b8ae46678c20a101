#pragma once
// The countdown windows of leaving the game (quit and restart): a child dialog with a Cancel button,
// laid out at the screen centre round the dialog, counting its seconds while open. The owner says
// what the lines read and what happens once the time is up.
#include "Interface/UIBase.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIChildDlg;

class CUICountdownDlgWindow : public CUIBase {
public:
    static constexpr int kDialogId = 134;

    ~CUICountdownDlgWindow() override;
    CUIMgr* GetManager() const { return m_manager; }
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }
    float GetElapsed() const { return m_elapsed; }
    float GetTotal() const { return m_total; }
    bool IsCounting() const { return m_counting; }
    // Rebuilds the dialog's lines and lays the window out round the dialog.
    virtual void RebuildLines() = 0;

    void Show() override;

protected:
    // The dialog has a Cancel button only; dialogText is its first line.
    CUICountdownDlgWindow(int windowId, CUIMgr* manager, int x, int y, int width, int height, const char* dialogText,
                          float totalSeconds);
    // The window takes the dialog's size, is placed at the screen centre, and the dialog follows it.
    void LayOut();
    // The countdown line: the done text once the time is up, else "<text> <seconds left>"; empty
    // while not counting.
    std::string CountdownLine(const char* runningText, const char* doneText) const;
    // Adds the frame's seconds while counting, never more than has passed since the window opened
    // (a frame's time may begin before the opening); true once more than the total has passed.
    bool Advance(float seconds);
    void StartCounting();
    void StopCounting();
    CUIMgr* Manager() const;

    std::unique_ptr<CUIChildDlg> m_dialog;
    float m_total;
    float m_elapsed = 0.0f;
    bool m_counting = false;
    uint64_t m_openedAt = 0;  // performance counter at the start of counting
    CUIMgr* m_manager;
};
