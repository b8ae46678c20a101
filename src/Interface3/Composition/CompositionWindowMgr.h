#pragma once
// Window 38.
#include "Interface/UIBase.h"

class CUIMgr;

class CCompositionWindowMgr : public CUIBase {
public:
    static constexpr int kWindowId = 38;
    explicit CCompositionWindowMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The current page has work in progress: the close key passes the window over.
    bool HasWorkInProgress() const { return m_workInProgress; }
    void SetWorkInProgress(bool on) { m_workInProgress = on; }

private:
    CUIMgr* m_manager;
    bool m_workInProgress = false;
};
