#pragma once
// Window 85, laid out by "Revive_Revive.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRespawn : public CUIBase {
public:
    static constexpr int kWindowId = 85;
    CUIRespawn(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Revive_Revive.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The respawn choice the revive request carries (0: the bound position); -1 until one is made.
    int GetRespawnChoice() const { return m_respawnChoice; }
    void SetRespawnChoice(int choice) { m_respawnChoice = choice; }

private:
    CUIMgr* m_manager;
    int m_respawnChoice = -1;
};
