#pragma once
// Money amounts spelled in words and coloured by their number of digits, for every window that shows
// money. Words come from texts 4900 (digits 1-9), 4901 (ten, hundred, thousand) and 4902 (the group
// words of 10^4, 10^8, ...), two bytes a word; text 4903 is zero. Switched by content switch 203.
#include "item/ItemInfoBox.h"

#include <cstdint>
#include <string>


class CMoneyExplain {
public:
    static constexpr int kDigitText = 4900, kPlaceText = 4901, kGroupText = 4902, kZeroText = 4903;
    static constexpr int kContent = kMoneyColoursContent;

    // Enabled with switch 203 on and texts 4900-4902 all present and long enough.
    CMoneyExplain();
    virtual ~CMoneyExplain() = default;
    bool IsEnabled() const { return m_enabled; }

    // The amount in words into out, returned; empty (out untouched) while disabled. An amount with
    // the top bit set counts as negative and spells a single blank.
    const char* FormatAmountWords(uint64_t amount, std::string& out) const;
    // The palette colour of GetAmountColorIndex.
    static uint32_t GetAmountColor(uint64_t amount, int defaultIndex);
    // The spelled amount and suffix in the shared tool-tip box beside (x, y); nothing while disabled.
    void ShowAmountTip(int x, int y, uint64_t amount, const char* suffix) const;
    static void HideAmountTip();

private:
    using Word = char[3];
    Word m_digits[10] = {};
    Word m_places[4] = {};
    Word m_groups[10] = {};
    bool m_enabled = false;
};
