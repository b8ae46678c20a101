#pragma once
// Window 310, laid out by "07_Enchant_S.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIDownEnchantItem : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 310;
    explicit CUIDownEnchantItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Enchant_S.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Closed with its item: the item's use ends.
    void Deactivate() override {
        if (GetItem()) CancelHeldItem();
        CUIBase::Deactivate();
    }

private:
    CUIMgr* m_manager;
};
