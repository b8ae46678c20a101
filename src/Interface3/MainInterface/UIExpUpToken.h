#pragma once
// Window 381 ("Window_EXP.ui"): the experience bonuses in force, one line a bonus the server's
// flags name, and for a player past level 115 what its extra level gives.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;

class CUIExpUpToken : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kExpUpTokenWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 3;
    static constexpr int kClose = 1, kList = 2;
    static constexpr int kListLimit = 90;
    // The mini status sits above it: the window hangs right-aligned under window 8.
    static constexpr int kMiniStatusId = 8;

    explicit CUIExpUpToken(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The flags of notice 0x1A44.
    void SetBonusFlags(const uint8_t flags[2]) {
        bonusFlags[0] = flags[0];
        bonusFlags[1] = flags[1];
    }
    // Empties the list and fills it from the flags and the player's extra level.
    void RebuildList();

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void OnResolutionChanged() override;
    // The mini status hangs the window under itself: the children follow.
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    int homeX = 0, homeY = 0;
    uint8_t bonusFlags[2] = {};

private:
    CUIMgr* m_manager;
};
