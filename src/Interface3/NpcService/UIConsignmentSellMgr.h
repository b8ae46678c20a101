#pragma once
// Window 43.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "item/NuvorItemManager.h"

class CUIMgr;

// The register page of the consignment window: the item offered for sale.
class CUIConsignmentRegisteItem : public UIHeldItem {
public:
    // Takes the item only when it holds none.
    bool SetItem(NuvorItem* item) {
        if (!item || GetItem()) return false;
        UIHeldItem::SetItem(item);
        return true;
    }
};

class CUIConsignmentSellMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 43;
    explicit CUIConsignmentSellMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    CUIConsignmentRegisteItem* GetRegisterPage() { return &m_registerPage; }
    // The storage's refusal of a take, shown by the window as an item error.
    void ShowStorageError(int code) {
        lastStorageError = code;
        NuvorItemManager::ShowError(code);
    }
    int lastStorageError = 0;

private:
    CUIMgr* m_manager;
    CUIConsignmentRegisteItem m_registerPage;
};
