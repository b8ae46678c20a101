/*
 * Moves a typed amount between the bank window's working balance and its staged amount, in the
 * direction chosen by two check boxes. The OK button leads to MoveAmount, which parses the entry,
 * compares it with the source balance and changes both balances directly in the bank window. Their
 * sum therefore stays the same. The window closes after a successful move and stays open after a
 * refusal.
 */
#include "Interface3/NpcService/UIMoneyExchangeWeb.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/NpcService/UIMoneyExchange.h"
#include "Network/WorldMessageKit.h"

#include <cerrno>
#include <cstdlib>

CUIMoneyExchangeWeb::CUIMoneyExchangeWeb(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Money_Exchange_2.ui");
    UpdateChildPositions();
    toStaged = 1;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountBox))) {
        // The input is limited to 16 characters, which is tighter than the 19 digits ParseAmount
        // accepts.
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 16);
        edit->SetText("");
    }
    // The ticks must agree with toStaged, which starts at 1, since MoveAmount reads the field and
    // not the boxes.
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(4))) check->SetCheck(true);
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(5))) check->SetCheck(false);
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

bool CUIMoneyExchangeWeb::ParseAmount(const std::string& text, int64_t& amount) {
    // The largest signed 64-bit value has 19 digits, so longer text cannot fit unless it has
    // leading zeros, and it is refused as well.
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number. The text 9999999999999999999 passes the length test
    // and is caught here.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || value <= 0) return false;
    // The output is written only on success; a refused entry leaves the caller's value untouched.
    amount = int64_t(value);
    return true;
}

std::string CUIMoneyExchangeWeb::GetEntry() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountBox));
    if (!edit) return {};
    char text[1024] = {};
    edit->GetText(text);
    return text;
}

void CUIMoneyExchangeWeb::ClearEntry() {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountBox))) edit->SetText("");
}

void CUIMoneyExchangeWeb::MoveAmount() {
    BankWindowCore* bank = ExchangeBank();
    if (!bank) return ClearEntry();
    int64_t amount = 0;
    // References, so that the sums below change the bank window itself.
    int64_t& working = bank->bankMoney[1];
    int64_t& staged = bank->thirdValue;
    // Refused: no whole positive number, or more than the source holds.
    const bool valid = ParseAmount(GetEntry(), amount) && amount <= (toStaged ? working : staged);
    if (!valid) {
        worldmsg::Post(worldmsg::Text(1905009), 12);
        // A refused entry stays in the box when staging, but is cleared when moving back.
        if (!toStaged) ClearEntry();
        return;
    }
    // With 50000 working and 0 staged, moving 20000 gives 30000 and 20000; moving 5000 back gives
    // 35000 and 15000. The check above keeps the source from going below zero.
    if (toStaged) {
        staged += amount;
        working -= amount;
    } else {
        staged -= amount;
        working += amount;
    }
    if (m_manager) m_manager->CloseWindowLater(kWindowId);
    ClearEntry();
}

bool CUIMoneyExchangeWeb::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        auto* to = dynamic_cast<CUIControlCheckBox*>(GetControl(4));
        auto* back = dynamic_cast<CUIControlCheckBox*>(GetControl(5));
        switch (i) {
            case 1: case 3:
                if (m_manager) m_manager->CloseWindowLater(kWindowId);
                ClearEntry();
                break;
            case 4: case 5:
                // Both boxes are set from the same index, so one click ticks one and unticks the
                // other, even when the ticked box is clicked again.
                toStaged = i == 4 ? 1 : 0;
                if (to) to->SetCheck(i == 4);
                if (back) back->SetCheck(i == 5);
                break;
            case 2:
                MoveAmount();
                return false;
            default: break;
        }
    }
    return false;
}
