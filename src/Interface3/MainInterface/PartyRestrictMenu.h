#pragma once
// Window 438, laid out by "EDungeon_List_Click.ui": the dungeon member list's menu (party
// invitation by name, friend request, whisper, close).
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <string>

class CUIMgr;

class CPartyRestrictMenu : public CUIBase {
public:
    static constexpr int kWindowId = 438;
    explicit CPartyRestrictMenu(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void Open(uint32_t typeWord, uint32_t id, const std::string& name);
    void RunEntry(int entry);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void OnKillFocus() override;

    EntityKey target;
    std::string targetName;

private:
    CUIMgr* m_manager;
};
