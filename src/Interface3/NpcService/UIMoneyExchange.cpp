/*
 * Shows the bank window's three exchange amounts and turns button releases into message boxes, a
 * server query or the amount window. No amount is kept here: Show copies the figures from the bank
 * window on each draw, so a change made through the amount window appears without a notification.
 * Activate must run before amounts are staged, because it resets both the working balance and the
 * staged amount. The code allows for a missing bank window, in which case the text boxes keep
 * their last text.
 */
#include "Interface3/NpcService/UIMoneyExchange.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "Network/NpcServiceRequests.h"

#include <cstdio>

namespace {

std::string Grouped(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}

void OpenExchangeBox(int kind, const std::string& text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (CUIMsgBox* box = boxes->ShowMsgBox(0, kind, 0, 0, 0, 0, 0, 0, text.c_str(), true, true)) box->PlaceAboveCentre();
}

}  // namespace

BankWindowCore* ExchangeBank() { return CurrentBankWindow(); }

CUIMoneyExchange::CUIMoneyExchange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Money_Exchange_1.ui");
    UpdateChildPositions();
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
    FillExplanation();
}

void CUIMoneyExchange::FillExplanation() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(10));
    if (!list) return;
    // Emptying the list first keeps a second call from doubling the lines.
    list->ResetContent();
    list->SetMargins(7, list->GetLeftMargin(), list->GetRightMargin());
    list->SetLineSpacing(10);
    for (int text : {1905000, 1905001, 1905002, 1905003, 1905004}) list->AddString(worldmsg::Text(text), 13, false, 15, 0, 0, 2);
    if (worldmsg::ContentOn(215)) list->AddString(worldmsg::Text(2069), 14, false, 15, 0, 0, 2);
}

void CUIMoneyExchange::Activate() {
    if (BankWindowCore* bank = ExchangeBank()) {
        // Amounts staged but not exchanged are dropped on reopening: with 50000 in the bank and
        // 20000 staged, the working balance goes from 30000 back to 50000.
        bank->bankMoney[1] = bank->bankMoney[0];  // the working balance starts at the bank money
        bank->thirdValue = 0;                     // nothing staged
    }
    CUIBase::Activate();
}

void CUIMoneyExchange::Show() {
    if (BankWindowCore* bank = ExchangeBank()) {
        const int64_t values[3] = {bank->bankMoney[1], bank->thirdValue, bank->secondValue};
        // Index 0 to 2 maps to controls 6 to 8, so the order of the values array must follow the
        // layout.
        for (int i = 0; i < 3; ++i)
            if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(6 + i))) box->SetText(Grouped(values[i]));
    }
    ShowImagesAndControls();
}

bool CUIMoneyExchange::OnLButtonUp() {
    BankWindowCore* bank = ExchangeBank();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // The loop goes on after a handled control, so later controls also get their release.
        if (!GetControl(i)->OnLButtonUp()) continue;
        switch (i) {
            case 1: case 4:
                if (m_manager) m_manager->CloseWindowLater(kWindowId);
                break;
            case 2:
                if (m_manager) m_manager->ToggleWindow(kAmountWindowId);
                break;
            case 3:
                // Nothing to convert back without a bank window: the box would send a stale key.
                if (bank && bank->secondValue > 0) OpenExchangeBox(45, worldmsg::Text(1905007));
                break;
            case 5: {
                if (!bank) break;
                // A query is held back until the deadline has passed. The remaining time is cut to
                // a whole number for the message, so 2.7 is posted as 2.
                const double left = bank->exchangeDeadline - GetPerformanceTime();
                if (left >= 0.0) {
                    PostExchangeWait(int(left));
                    break;
                }
                const EntityKey npc = bank->GetNpc();
                SendMoneyExchangeQuery(npc);
                break;
            }
            case 9: {
                // With nothing staged the click is ignored silently, while a staged amount below
                // the minimum gets a message: 9999 is refused, 10000 opens the box.
                if (!bank || bank->thirdValue <= 0) break;
                if (bank->thirdValue < kLeastExchange) {
                    worldmsg::Post(worldmsg::Text(1905012), 6);
                    break;
                }
                OpenExchangeBox(44, Grouped(bank->thirdValue) + worldmsg::Text(1905008));
                break;
            }
            default: break;
        }
    }
    return false;
}
