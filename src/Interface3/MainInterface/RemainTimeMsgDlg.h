#pragma once
// Window 468.
#include "Interface/UIBase.h"

class CUIMgr;

class CRemainTimeMsgDlg : public CUIBase {
public:
    static constexpr int kWindowId = 468;
    explicit CRemainTimeMsgDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
