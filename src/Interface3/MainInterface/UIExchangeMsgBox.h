#pragma once
// Window 365, laid out by "08_MSGBOX.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIExchangeMsgBox : public CUIBase {
public:
    static constexpr int kWindowId = 365;
    explicit CUIExchangeMsgBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_MSGBOX.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
