#pragma once
// Window 396, laid out by "pet_fusion_result.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIPetCombinationResult : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 396;
    explicit CUIPetCombinationResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("pet_fusion_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The new pet item shown; placeItem: the bags take it at once.
    void ShowItem(NuvorItem* item) { SetItem(item); }
    bool placeItem = false;

private:
    CUIMgr* m_manager;
};
