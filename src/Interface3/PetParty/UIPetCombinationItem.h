#pragma once
// Window 393, laid out by "Pet_Fusion_Call.ui".
#include "Interface/UIBase.h"

#include "item/NuvorItem.h"

class CUIMgr;

class CUIPetCombinationItem : public CUIBase {
public:
    static constexpr int kWindowId = 393;
    explicit CUIPetCombinationItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_Fusion_Call.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The fusion item the window works with; a second one while one is held is refused.
    bool SetFusionItem(NuvorItem* item) {
        if (!item || (fusionItem && fusionItem != item)) return false;
        fusionItem = item;
        return true;
    }
    // Closing lets go of every item the window held.
    void Deactivate() override {
        CUIBase::Deactivate();
        for (NuvorItem** held : {&fusionItem, &petItem1, &petItem2}) {
            if (*held) (*held)->inUse = false;
            *held = nullptr;
        }
    }
    NuvorItem* fusionItem = nullptr;
    NuvorItem* petItem1 = nullptr;
    NuvorItem* petItem2 = nullptr;

private:
    CUIMgr* m_manager;
};
