#pragma once
// Window 39, laid out by "Enchant.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIDownEnchant : public CUIBase, public UIHeldItem, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 39;
    explicit CUIDownEnchant(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Enchant.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
