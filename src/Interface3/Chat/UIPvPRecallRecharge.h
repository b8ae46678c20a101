#pragma once
// Window 119, laid out by "KillingList_RC.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "Network/NuvorID.h"

#include <cstdint>

class CUIMgr;

class CUIPvPRecallRecharge : public CUIBase, public NpcServiceWindow, public UIHeldItem {
public:
    static constexpr int kWindowId = 119;
    explicit CUIPvPRecallRecharge(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("KillingList_RC.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool busy = false;             // a recall-mark request waits for its answer
    bool refreshRequested = false; // the kill list changed: the window shows it anew
    // A pick for another window (a quest's special reward): the NPC it is for, and where the value
    // chosen goes; -1 until one is chosen.
    void BeginPick(const EntityKey& npc, int32_t* value) {
        pickNpc = npc;
        pickTarget = value;
        selectedValue = -1;
        if (value) *value = -1;
    }
    void SelectValue(int32_t value) {
        selectedValue = value;
        if (pickTarget) *pickTarget = value;
    }
    int32_t GetSelectedValue() const { return selectedValue; }
    EntityKey GetPickNpc() const { return pickNpc; }

private:
    CUIMgr* m_manager;
    EntityKey pickNpc;
    int32_t* pickTarget = nullptr;
    int32_t selectedValue = -1;
};
