#pragma once
// Window 546, laid out by "08_made_cumanage.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUICostumeSlotBooster : public CUIBase, public UIHeldItem {
public:
    static constexpr int kWindowId = 546;
    explicit CUICostumeSlotBooster(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_made_cumanage.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
