#include "Interface3/NpcService/UIMoneyExchange.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Inventory/BankWindowCore.h"
#include "Interface3/NpcService/UIMoneyExchangeWeb.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/NuvorSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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

void PostExchangeWait(int seconds) {
    char line[512];
    std::snprintf(line, sizeof line, "%s %d %s %d %s %s", worldmsg::Text(1905010), seconds / 60, worldmsg::Text(5036),
                  seconds % 60, worldmsg::Text(8012), worldmsg::Text(1905011));
    worldmsg::Post(line, 12);
}

CUIMoneyExchange::CUIMoneyExchange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Money_Exchange_1.ui");
    UpdateChildPositions();
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
    FillExplanation();
}

void CUIMoneyExchange::FillExplanation() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(10));
    if (!list) return;
    list->ResetContent();
    list->SetMargins(7, list->GetLeftMargin(), list->GetRightMargin());
    list->SetLineSpacing(10);
    for (int text : {1905000, 1905001, 1905002, 1905003, 1905004}) list->AddString(worldmsg::Text(text), 13, false, 15, 0, 0, 2);
    if (worldmsg::ContentOn(215)) list->AddString(worldmsg::Text(2069), 14, false, 15, 0, 0, 2);
}

void CUIMoneyExchange::Activate() {
    if (BankWindowCore* bank = ExchangeBank()) {
        bank->bankMoney[1] = bank->bankMoney[0];  // the working balance starts at the bank money
        bank->thirdValue = 0;                     // nothing staged
    }
    CUIBase::Activate();
}

void CUIMoneyExchange::Show() {
    if (BankWindowCore* bank = ExchangeBank()) {
        const int64_t values[3] = {bank->bankMoney[1], bank->thirdValue, bank->secondValue};
        for (int i = 0; i < 3; ++i)
            if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(6 + i))) box->SetText(Grouped(values[i]));
    }
    ShowImagesAndControls();
}

bool CUIMoneyExchange::OnLButtonUp() {
    BankWindowCore* bank = ExchangeBank();
    for (int i = 0; i < int(GetControlCount()); ++i) {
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
                const double left = bank->exchangeDeadline - GetPerformanceTime();
                if (left >= 0.0) {
                    PostExchangeWait(int(left));
                    break;
                }
                const EntityKey npc = bank->GetNpc();
                worldmsg::Request().U32(npc.type).U32(npc.id).Send(kQueryOpcode);
                break;
            }
            case 9: {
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

CUIMoneyExchangeWeb::CUIMoneyExchangeWeb(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Money_Exchange_2.ui");
    UpdateChildPositions();
    toStaged = 1;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountBox))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 16);
        edit->SetText("");
    }
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(4))) check->SetCheck(true);
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(5))) check->SetCheck(false);
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

bool CUIMoneyExchangeWeb::ParseAmount(const std::string& text, int64_t& amount) {
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || value <= 0) return false;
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
    int64_t& working = bank->bankMoney[1];
    int64_t& staged = bank->thirdValue;
    // Refused: no whole positive number, or more than the source holds.
    const bool valid = ParseAmount(GetEntry(), amount) && amount <= (toStaged ? working : staged);
    if (!valid) {
        worldmsg::Post(worldmsg::Text(1905009), 12);
        if (!toStaged) ClearEntry();
        return;
    }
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
