#pragma once
// Money amounts in the information boxes: the colour of an amount by its number of digits (while
// content switch 203 is on) and whether the spelled-out form is available.
#include <cstdint>

// 13 up to 4 digits, then 17, 19, 34, 15 for 5, 6, 7, 8 digits and again from 9 on; the default
// index while switch 203 is off.
int GetAmountColorIndex(uint64_t amount, int defaultIndex);

class CMoneyExplain {
public:
    // Enabled with switch 203 on and texts 4900-4902 all present.
    CMoneyExplain();
    virtual ~CMoneyExplain() = default;
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
};
