#pragma once
// Window 362, laid out by "08_Made_5.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUISlotBooster : public CUIBase {
public:
    static constexpr int kWindowId = 362;
    explicit CUISlotBooster(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_5.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Set while the window's request waits for its answer.
    bool IsRequestPending() const { return m_requestPending; }
    void SetRequestPending(bool on) { m_requestPending = on; }

private:
    CUIMgr* m_manager;
    bool m_requestPending = false;
};
