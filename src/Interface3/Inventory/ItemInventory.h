#pragma once
// Window 1, laid out by "iteminventory_mgr_extend.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CItemInventory : public CUIBase {
public:
    static constexpr int kWindowId = 1;
    CItemInventory(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("iteminventory_mgr_extend.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
