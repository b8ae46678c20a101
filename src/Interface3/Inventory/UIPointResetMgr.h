#pragma once
// Window 231.
#include "Interface/UIBase.h"

class CUIMgr;
class NuvorItem;

class CUIPointResetMgr : public CUIBase {
public:
    static constexpr int kWindowId = 231;
    explicit CUIPointResetMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The item lying in the window (null when none).
    NuvorItem* GetItem() const { return m_item; }
    void SetItem(NuvorItem* item) { m_item = item; }
    // Set while the window's request waits for its answer.
    bool IsRequestPending() const { return m_requestPending; }
    void SetRequestPending(bool on) { m_requestPending = on; }

private:
    CUIMgr* m_manager;
    NuvorItem* m_item = nullptr;
    bool m_requestPending = false;
};
