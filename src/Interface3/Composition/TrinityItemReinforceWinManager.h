#pragma once
// Window 555.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CTrinityItemReinforceWinManager : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 555;
    explicit CTrinityItemReinforceWinManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
