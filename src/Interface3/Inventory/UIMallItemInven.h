#pragma once
// Window 247, laid out by "07_moll_inventory.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMallItemInven : public CUIBase {
public:
    static constexpr int kWindowId = 247;
    explicit CUIMallItemInven(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_moll_inventory.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
