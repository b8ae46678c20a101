#pragma once
// What the two lowering windows (39 at an NPC, 310 for a lowering item) share: the OK dialog, the
// busy flag set for their own request, and the gauge with the progress reel (239) that runs once the
// request went out.
#include <memory>

class CUIBase;
class CUIChildDlg;
class CUIEffect_SF;
class CUIGauge;
class CUIMgr;

class LoweringWindowSteps {
public:
    explicit LoweringWindowSteps(CUIMgr* manager);
    // The dialog goes with the window.
    virtual ~LoweringWindowSteps();
    CUIMgr* GetManager() const { return m_manager; }
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }
    CUIGauge* GetGauge() const { return m_gauge.get(); }

protected:
    // The window manager given, else the running one.
    CUIMgr* Windows() const;
    CUIEffect_SF* Reel() const;
    void CloseDialog();
    // Only the flag set for this window: another request's stays.
    void ReleaseBusy();
    // The request went out: the gauge runs for `seconds` with its sound, and the reel starts.
    void RunGauge(float seconds);
    // One frame of the running gauge and reel: true once both have run out (the reel put away), when
    // the stored answer is to be applied.
    bool StepGauge(float seconds);
    // The window empties: no gauge, no reel, no dialog, and its busy flag released.
    void StopSteps();
    // The press on the window: none while the gauge runs, the dialog's while it stands, else the
    // window's controls (a press on control 0 keeps the drag offset).
    bool PressSteps(CUIBase& window, int& dragX, int& dragY);
    // A move the gauge (while it stands) or the dialog takes: true, with the window's answer in result.
    bool StepsTakeMove(bool& result);
    // The cursor over the window or over its dialog.
    bool HitsWindowOrDialog(const CUIBase& window) const;

    CUIMgr* m_manager;
    std::unique_ptr<CUIChildDlg> m_dialog;
    std::unique_ptr<CUIGauge> m_gauge;
    bool m_busyMine = false;
};
