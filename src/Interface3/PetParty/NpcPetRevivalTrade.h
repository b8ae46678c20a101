#pragma once
// Window 51, laid out by "Pet_Revive_2.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CNpcPetRevivalTrade : public CUIBase, public NpcServiceWindow, public UIHeldItem {
public:
    static constexpr int kWindowId = 51;
    explicit CNpcPetRevivalTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_Revive_2.ui");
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
