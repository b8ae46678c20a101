#pragma once
// Window 249.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIStyleShopPet : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 249;
    explicit CUIStyleShopPet(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
