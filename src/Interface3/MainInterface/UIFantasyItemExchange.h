#pragma once
// Window 544, laid out by "fantasy_exchage.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIFantasyItemExchange : public CUIBase {
public:
    static constexpr int kWindowId = 544;
    CUIFantasyItemExchange() : CUIBase(kWindowId) { LoadLayout("fantasy_exchage.ui"); }
    bool IsExchangeRequested() const { return m_exchangeRequested; }
    void SetExchangeRequested(bool on) { m_exchangeRequested = on; }

private:
    bool m_exchangeRequested = false;
};
