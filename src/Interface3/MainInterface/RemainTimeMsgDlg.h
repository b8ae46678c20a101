#pragma once
// Window 468: a count-down the server starts (0x212F); it counts while it is open.
#include "Interface/UIBase.h"

class CUIMgr;

class CRemainTimeMsgDlg : public CUIBase {
public:
    static constexpr int kWindowId = 468;
    explicit CRemainTimeMsgDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // Starts counting the seconds from 0.
    void Start(float seconds) {
        m_counting = true;
        m_elapsed = 0.0f;
        m_total = seconds;
    }
    bool IsCounting() const { return m_counting; }
    float GetTotal() const { return m_total; }
    float GetElapsed() const { return m_elapsed; }

private:
    CUIMgr* m_manager;
    bool m_counting = false;
    float m_elapsed = 0.0f, m_total = 0.0f;
};
