#pragma once
// Window 466, laid out by "Guild_2_1_request.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CCompensationDungeonDlg : public CUIBase {
public:
    static constexpr int kWindowId = 466;
    explicit CCompensationDungeonDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_2_1_request.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
