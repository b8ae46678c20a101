#pragma once
// Window 341.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBootyMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 341;
    explicit CUIBootyMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
