#pragma once
// Window 305, laid out by "Npc_Exchange.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUICronChangeWindow : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 305;
    explicit CUICronChangeWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Npc_Exchange.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The exchange answer: its outcome (1 success, 0 failure, -1 none yet) and the busy mark.
    int lastOutcome = -1;
    bool busy = false;

private:
    CUIMgr* m_manager;
};
