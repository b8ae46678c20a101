#pragma once
// Window 303, laid out by "Money_Exchange_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMoneyExchangeWeb : public CUIBase {
public:
    static constexpr int kWindowId = 303;
    explicit CUIMoneyExchangeWeb(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Money_Exchange_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
