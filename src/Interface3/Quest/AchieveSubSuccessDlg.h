#pragma once
// Window 447, laid out by "HCS_POP_01.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CAchieveSubSuccessDlg : public CUIBase {
public:
    static constexpr int kWindowId = 447;
    explicit CAchieveSubSuccessDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("HCS_POP_01.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
