#pragma once
// Window 202.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUINpcGuildWareHouseMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 202;
    explicit CUINpcGuildWareHouseMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
