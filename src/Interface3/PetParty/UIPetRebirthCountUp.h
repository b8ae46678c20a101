#pragma once
// Window 376, laid out by "Pet_Resurrection.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIPetRebirthCountUp : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 376;
    explicit CUIPetRebirthCountUp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_Resurrection.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The count-up item's value (attribute 59); 100 raises the count all at once.
    int countValue = 0;
    bool allAtOnce = false;

private:
    CUIMgr* m_manager;
};
