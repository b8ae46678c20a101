#pragma once
// Window 375, laid out by "08_Kill_Massage.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIAssassinKillPoint : public CUIBase {
public:
    static constexpr int kWindowId = 375;
    explicit CUIAssassinKillPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Kill_Massage.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The three feeds the server sends this window, each kept whole as it last arrived.
    std::vector<uint8_t> killPointFeed, killRecordFeed, killValueFeed;
    // Seconds of the assassin mode still to run (0 once a new point record arrives).
    int64_t remaining = 0;
    // True when the local player is in assassin mode and no time remains.
    bool IsKillPointSpent() const;

private:
    CUIMgr* m_manager;
};
