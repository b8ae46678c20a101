#pragma once
// Window 301, laid out by "Money_Exchange_1.ui": 1 and 4 close, 2 the amount window (303), 3 convert
// the exchange balance back (box 45), 5 query the exchange balance (0x1824), 6-8 the working
// balance, the staged amount and the exchange balance, 9 exchange the staged amount (box 44), 10 the
// explanation. The amounts live in the bank window (32, or 316 with content switch 139).
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;
class BankWindowCore;

class CUIMoneyExchange : public CUIBase {
public:
    static constexpr int kWindowId = 301;
    static constexpr int kAmountWindowId = 303;
    static constexpr int64_t kLeastExchange = 10000;

    explicit CUIMoneyExchange(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void FillExplanation();

    // The press goes to the controls, so that their release is seen.
    bool OnLButtonDown() override { return AnyControlLButtonDown() || IsMouseInRect(); }
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;

private:
    CUIMgr* m_manager;
};

// The bank window whose amounts the exchange windows use; null without one.
BankWindowCore* ExchangeBank();
