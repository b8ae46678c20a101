#pragma once
// Window 301, laid out by "Money_Exchange_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMoneyExchange : public CUIBase {
public:
    static constexpr int kWindowId = 301;
    explicit CUIMoneyExchange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Money_Exchange_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
