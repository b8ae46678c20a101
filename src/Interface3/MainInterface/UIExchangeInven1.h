#pragma once
// Window 363, laid out by "08_Exchange_Inv_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIExchangeInven1 : public CUIBase {
public:
    static constexpr int kWindowId = 363;
    explicit CUIExchangeInven1(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Exchange_Inv_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
