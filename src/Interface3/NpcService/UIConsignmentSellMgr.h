#pragma once
// Window 43.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIConsignmentSellMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 43;
    explicit CUIConsignmentSellMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
