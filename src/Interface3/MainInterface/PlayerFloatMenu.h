#pragma once
// Window 193, laid out by "PlayerMenu.ui": the menu a right click on another player opens at the
// cursor. Entries: attack, one-to-one chat, basic actions 5 and 4, guild invitation, party
// invitation, leaving the party, friend request, close and the game master's report.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

class CUIMgr;

class CPlayerFloatMenu : public CUIBase {
public:
    static constexpr int kWindowId = 193;
    static constexpr float kMaxDistance = 1000.0f;
    explicit CPlayerFloatMenu(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Targets the player when in the scene and opens the menu at the cursor.
    void Open(uint32_t typeWord, uint32_t id);
    // The entry's action (1-10); false only for entry 10 refused for authority (the menu stays).
    bool RunEntry(int entry);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void OnKillFocus() override;

    EntityKey target;

private:
    CUIMgr* m_manager;
};
