#pragma once
// Window 39, laid out by "Enchant.ui".
#include "Interface/UIBase.h"

class CUIMgr;
class NuvorItem;

class CUIDownEnchant : public CUIBase {
public:
    static constexpr int kWindowId = 39;
    explicit CUIDownEnchant(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Enchant.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The item lying in the window (null when none).
    NuvorItem* GetItem() const { return m_item; }
    void SetItem(NuvorItem* item) { m_item = item; }

private:
    CUIMgr* m_manager;
    NuvorItem* m_item = nullptr;
};
