/*
 * Joins the common window base with the served NPC's key, so one object carries both the layout
 * and the NPC it trades for.
 */
#pragma once
// Window 36, laid out by "NpcTrade_Mgr.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CNpcTrade : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 36;
    explicit CNpcTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("NpcTrade_Mgr.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    void SetTradeMode(int16_t mode) { tradeMode = mode; }
    int16_t GetTradeMode() const { return tradeMode; }
    int16_t tradeMode = 0;  // 0 goods, 1 and 2 the two shop pages

private:
    // Kept but not owned: the window never deletes its manager.
    CUIMgr* m_manager;
};
