#include "Interface3/Inventory/MoneyExplain.h"

#include "app/ContentsManager.h"
#include "tables/TextMgr.h"

namespace {

constexpr int kMoneyContent = 203;

bool MoneyContentOn() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(kMoneyContent);
}

}  // namespace

int GetAmountColorIndex(uint64_t amount, int defaultIndex) {
    if (!MoneyContentOn()) return defaultIndex;
    int digits = 1;
    for (uint64_t v = amount; v >= 10; v /= 10) ++digits;
    if (digits <= 4) return 13;
    static const int kByDigits[4] = {17, 19, 34, 15};
    return kByDigits[(digits - 1) % 4];
}

CMoneyExplain::CMoneyExplain() {
    if (!MoneyContentOn()) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    for (int number : {4900, 4901, 4902}) {
        const char* t = texts->GetText(number);
        if (!t || !*t) return;
    }
    m_enabled = true;
}
