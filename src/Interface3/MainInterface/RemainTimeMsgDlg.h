#pragma once
// Window 468: a count-down the server starts (0x212F). A message-only child dialog shows the
// seconds left; at zero the player is moved to its return portal and the server is told (0x8002).
// The openable flag doubles as the counting flag.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CUIChildDlg;

class CRemainTimeMsgDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kRemainTimeWindow;
    static constexpr int kChildWindowId = 134;
    static constexpr int kTitleText = 700526, kSecondsText = 700527;
    static constexpr uint8_t kReturnPortalWarpKind = 43;

    explicit CRemainTimeMsgDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) { m_openable = false; }
    ~CRemainTimeMsgDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    void Start(int seconds);
    // The remaining time kept for the window: it starts counting.
    void OnModelChanged(int change) override;
    bool IsCounting() const { return m_openable; }
    float GetTotal() const { return m_total; }
    float GetElapsed() const { return m_elapsed; }
    CUIChildDlg* GetChild() const { return m_child; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Counts the clock's seconds since the start, not the steps handed in.
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override { m_active = false; }
    bool HitTest() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    // Counting needs the window openable; it is opened only by the notice.
    bool CanOpen() override { return true; }

private:
    void WriteSeconds(int seconds);
    void MoveToReturnPortal();
    void DeleteChild();

    CUIMgr* m_manager;
    CUIChildDlg* m_child = nullptr;
    float m_elapsed = 0.0f, m_total = 0.0f;
    double m_startedAt = 0.0;  // the frame clock's seconds at the start
};
