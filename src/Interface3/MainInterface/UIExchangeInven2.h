#pragma once
// Window 364, laid out by "08_Exchange_Inv_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIExchangeInven2 : public CUIBase {
public:
    static constexpr int kWindowId = 364;
    explicit CUIExchangeInven2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Exchange_Inv_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
