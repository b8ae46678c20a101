#pragma once
// Window 392.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CItemReinforceWindowManager : public CUIBase, public NpcServiceWindow, public UIHeldItem {
public:
    static constexpr int kWindowId = 392;
    explicit CItemReinforceWindowManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
