#pragma once
// Window 437, laid out by "Mini_Party_Click_1.ui".
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <string>

class CUIMgr;

class CPartyChiefMenu : public CUIBase {
public:
    static constexpr int kWindowId = 437;
    explicit CPartyChiefMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Mini_Party_Click_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The member's menu: the member becomes the target when in view (target window opened), and
    // the menu opens at the mouse.
    void OpenFor(const NuvorID2& member);
    NuvorID2 member;

private:
    CUIMgr* m_manager;
};
