#pragma once
// Window 499.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorMngRanking : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 499;
    explicit CUIHonorMngRanking(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
