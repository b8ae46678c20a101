/*
 * Sets up its layout in the constructor and stores the caller's manager, which the dialog does not
 * own or delete.
 */
#pragma once
// Window 562, laid out by "LuckyNumber.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUILuckyNumberDlg : public CUIBase {
public:
    static constexpr int kWindowId = 562;
    explicit CUILuckyNumberDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("LuckyNumber.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
