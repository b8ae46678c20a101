#pragma once
// Window 246, laid out by "ItemInventory_Event.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIEventItemInven : public CUIBase {
public:
    static constexpr int kWindowId = 246;
    explicit CUIEventItemInven(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("ItemInventory_Event.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
