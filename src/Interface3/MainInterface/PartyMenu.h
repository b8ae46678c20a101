#pragma once
// Window 436, laid out by "Mini_Party_Click_2.ui".
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <string>

class CUIMgr;

class CPartyMenu : public CUIBase {
public:
    static constexpr int kWindowId = 436;
    explicit CPartyMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Mini_Party_Click_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The member's menu: the member becomes the target when in view (target window opened), and
    // the menu opens at the mouse.
    void OpenFor(const NuvorID2& member, const std::string& name);
    NuvorID2 member;
    // A refused summons: the party text of the result code.
    static void ShowError(int code);

private:
    CUIMgr* m_manager;
};
