#pragma once
// Window 361, laid out by "08_Made_11_2_01.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRecipeSortList : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 361;
    explicit CUIRecipeSortList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_11_2_01.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool openedAtNpc = false;
    // The recipe answer filled the list; a new request from the character window clears it.
    bool filled = false;

private:
    CUIMgr* m_manager;
};
