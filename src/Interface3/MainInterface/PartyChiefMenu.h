#pragma once
// Window 437, laid out by "Mini_Party_Click_1.ui": the leader's menu on a party member (friend
// request, summon, expel, whisper, close).
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <string>

class CUIMgr;

class CPartyChiefMenu : public CUIBase {
public:
    static constexpr int kWindowId = 437;
    explicit CPartyChiefMenu(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void Open(uint32_t typeWord, uint32_t id);
    void RunEntry(int entry);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void OnKillFocus() override;

    EntityKey target;

private:
    CUIMgr* m_manager;
};

// Shared by the float menus: the whisper input to a name, and a friend request by name (0x1002,
// the name cut to 20 characters).
void StartWhisper(const std::string& name);
void SendFriendRequestByName(const std::string& name);
// The party's name of a member key; empty when the key is no member.
std::string PartyMemberName(const EntityKey& key);
