#pragma once
// Window 349, laid out by "08_Made_4.ui".
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "item/NuvorItem.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIEquipMentReinforce : public CUIBase, public UIHeldItem, public UIRequestState, public UIProcessAnswer {
public:
    static constexpr int kWindowId = 349;
    static constexpr size_t kAnswerSize = 34;  // the answer to 0x230F
    explicit CUIEquipMentReinforce(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The held item is no longer in use and the window holds none.
    void ReleaseHeldItem() {
        if (GetItem()) GetItem()->inUse = false;
        SetItem(nullptr);
    }
    // The answer to 0x230F: the request is over; a refusal lets the item go and shows its error.
    void TakeReinforceAnswer(const uint8_t* bytes, size_t size);

private:
    CUIMgr* m_manager;
};
