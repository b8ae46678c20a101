#pragma once
// Window 448, laid out by "HCS_POP_03.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CAchieveMainSuccess01Dlg : public CUIBase {
public:
    static constexpr int kWindowId = 448;
    explicit CAchieveMainSuccess01Dlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("HCS_POP_03.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
