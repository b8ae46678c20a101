#include "Interface3/Inventory/MoneyExplain.h"

#include "Interface3/MainInterface/InterfaceServices.h"
#include "app/state/ContentsManager.h"
#include "tables/TextMgr.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

bool MoneyContentOn() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(CMoneyExplain::kContent);
}

// Words 1..count of a text: two bytes each and a terminating zero; entry 0 stays empty. Only the
// first 31 bytes of a text count; false when the text is too short for every word.
bool FillWords(char (*words)[3], int count, const char* text) {
    if (!text) return false;
    const size_t length = strnlen(text, 31);
    if (length < size_t(2 * count)) return false;
    for (int i = 1; i <= count; ++i) {
        words[i][0] = text[2 * (i - 1)];
        words[i][1] = text[2 * (i - 1) + 1];
        words[i][2] = 0;
    }
    return true;
}

}  // namespace

CMoneyExplain::CMoneyExplain() {
    if (!MoneyContentOn()) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    // The amount in words reads tables of two-byte words (digits, places, groups of ten thousand); a
    // language whose texts have no such words leaves them out and the tip shows the figures alone.
    const char* words[3] = {};
    for (int i = 0; i < 3; ++i)
        // Optional tables: show no text of their own.
        words[i] = texts->GetText(i == 0 ? kDigitText : i == 1 ? kPlaceText : kGroupText);
    const char *digits = words[0], *places = words[1], *groups = words[2];
    for (const char* t : {digits, places, groups})
        if (!t || !*t) return;
    // A text shorter than its words would be read past its end: such a table stays disabled.
    if (!FillWords(m_digits, 9, digits) || !FillWords(m_places, 3, places) || !FillWords(m_groups, 9, groups)) return;
    m_enabled = true;
}

const char* CMoneyExplain::FormatAmountWords(uint64_t amount, std::string& out) const {
    if (!m_enabled) return "";
    out.clear();
    if (amount == 0) {
        CTextMgr* texts = CTextMgr::GetInstance();
        // Read only while the word tables are there: shows no text of its own without them.
        const char* zero = texts ? texts->GetText(kZeroText) : nullptr;
        out = zero ? zero : "";
        return out.c_str();
    }
    if (amount >> 63) {
        out = " ";
        return out.c_str();
    }
    char number[24];
    std::snprintf(number, sizeof number, "%" PRIu64, amount);
    const int length = int(std::strlen(number));
    int group = 0;
    for (int i = 0; i < length; ++i) {
        const int d = number[i] - '0';
        const int after = length - 1 - i;
        out += m_digits[d];
        if (d != 0) out += m_places[after % 4];
        group = group * 10 + d;
        if (after % 4 == 0) {
            if (group != 0) {
                out += m_groups[after / 4];
                out += ' ';
            }
            group = 0;
        }
    }
    return out.c_str();
}

uint32_t CMoneyExplain::GetAmountColor(uint64_t amount, int defaultIndex) {
    return TextColour(GetAmountColorIndex(amount, defaultIndex));
}

void CMoneyExplain::ShowAmountTip(int x, int y, uint64_t amount, const char* suffix) const {
    if (!m_enabled || !MoneyContentOn()) return;
    CUIToolTipBox* box = CUIToolTipBox::GetInstance();
    if (!box) return;
    std::string text;
    FormatAmountWords(amount, text);
    if (suffix) text += suffix;
    box->Deactivate();
    box->AddText(text, GetAmountColorIndex(amount, 13));
    box->Activate();
    int px = x + 10, py = y + 20;
    SnapToScreenEdges(px, py, box->GetWidth(), box->GetHeight());
    box->SetPosition(px, py);
}

void CMoneyExplain::HideAmountTip() {
    if (CUIToolTipBox* box = CUIToolTipBox::GetInstance()) box->Deactivate();
}
