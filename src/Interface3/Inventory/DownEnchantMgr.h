#pragma once
// Window 40.
#include "Interface/UIBase.h"

class CUIMgr;
class NuvorItem;

class CDownEnchantMgr : public CUIBase {
public:
    static constexpr int kWindowId = 40;
    explicit CDownEnchantMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The item lying in the window (null when none).
    NuvorItem* GetItem() const { return m_item; }
    void SetItem(NuvorItem* item) { m_item = item; }

private:
    CUIMgr* m_manager;
    NuvorItem* m_item = nullptr;
};
