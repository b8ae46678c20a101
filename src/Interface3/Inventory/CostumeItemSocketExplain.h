/*
 * Remembers the inventory place whose item the window explains, through an ExplainedItem, and
 * drops it on deactivation so that closing the window leaves no old place behind.
 */
#pragma once
// Window 545, laid out by "08_made_explain_window_cu.ui".
#include "Interface/UIBase.h"
#include "Interface3/Inventory/ItemExplain.h"

class CUIMgr;

class CCostumeItemSocketExplain : public CUIBase {
public:
    static constexpr int kWindowId = 545;
    explicit CCostumeItemSocketExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_made_explain_window_cu.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    void SetItem(int inventory, int slot) { m_item.SetPlace(inventory, slot); }
    bool Shows(int inventory, int slot) const { return m_item.Shows(inventory, slot); }
    NuvorItem* GetItem() const { return m_item.Find(); }
    void Deactivate() override {
        CUIBase::Deactivate();
        m_item.Clear();
    }

private:
    // Held as a plain pointer: the window does not delete the manager.
    CUIMgr* m_manager;
    ExplainedItem m_item;
};
