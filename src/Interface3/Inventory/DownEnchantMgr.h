#pragma once
// Window 40.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CDownEnchantMgr : public CUIBase, public UIHeldItem, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 40;
    explicit CDownEnchantMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    int page = 0;

private:
    CUIMgr* m_manager;
};
