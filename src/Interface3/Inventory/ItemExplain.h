#pragma once
// Window 44, laid out by "Explain_Window.ui": the description of one item, given by its place in
// the player's inventories or as an object (shops, rewards).
#include "Interface/UIBase.h"

class CUIMgr;
class NuvorItem;

// The item a description window shows: a place in the local player's inventories (255, 255 =
// none) or an item given directly. The item is looked up again at every use: it may be gone.
struct ExplainedItem {
    static constexpr int kNone = 255;
    int inventory = kNone, slot = kNone;
    bool direct = false;
    NuvorItem* directItem = nullptr;

    void SetPlace(int inv, int s) {
        inventory = inv;
        slot = s;
        direct = false;
        directItem = nullptr;
    }
    void SetObject(NuvorItem* item) {
        direct = true;
        directItem = item;
    }
    void Clear() { *this = ExplainedItem(); }
    bool Shows(int inv, int s) const { return !direct && inventory == inv && slot == s; }
    NuvorItem* Find() const;
};

class CItemExplain : public CUIBase {
public:
    static constexpr int kWindowId = 44;
    explicit CItemExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Explain_Window.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    void SetItem(int inventory, int slot) { m_item.SetPlace(inventory, slot); }
    void SetItemObject(NuvorItem* item) { m_item.SetObject(item); }
    bool Shows(int inventory, int slot) const { return m_item.Shows(inventory, slot); }
    NuvorItem* GetItem() const { return m_item.Find(); }
    void Deactivate() override {
        CUIBase::Deactivate();
        m_item.Clear();
    }

private:
    CUIMgr* m_manager;
    ExplainedItem m_item;
};
