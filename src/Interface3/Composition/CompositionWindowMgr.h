#pragma once
// Window 38.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CCompositionWindowMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 38;
    explicit CCompositionWindowMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The composition kind the NPC offers and its variant flag.
    void SelectComposition(int kind, int flag) {
        compositionKind = kind;
        compositionFlag = flag;
    }
    int compositionKind = 0, compositionFlag = 0;
    // The current page has work in progress: the close key passes the window over.
    bool HasWorkInProgress() const { return m_workInProgress; }
    void SetWorkInProgress(bool on) { m_workInProgress = on; }

private:
    CUIMgr* m_manager;
    bool m_workInProgress = false;
};
