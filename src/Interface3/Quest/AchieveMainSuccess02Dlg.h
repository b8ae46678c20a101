#pragma once
// Window 449, laid out by "HCS_POP_04.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CAchieveMainSuccess02Dlg : public CUIBase {
public:
    static constexpr int kWindowId = 449;
    explicit CAchieveMainSuccess02Dlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("HCS_POP_04.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
