/*
 * Runs a popup that sells recall charges for one player. Setup stores the entry and its player id,
 * fills the count list with the charges still free and shows the cost. Picking a row updates the
 * chosen count and the cost text. Buy reads the count back from the box, checks price and money,
 * and only then sends the request, so Setup must have stored a player id before Buy can send
 * anything.
 */
#include "Interface3/PvpDungeon/UIHonorRecallChargeDlg.h"

#include "EntityObject/ClientPvPSystem.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/WorldMessageKit.h"
#include "Network/HonorRewardRequests.h"

#include <string>

CUIHonorRecallChargeDlg::CUIHonorRecallChargeDlg(CUIHonorWindow* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("KillingList_merce_popup_recall.ui");
    UpdateChildPositions();
}

CUIControlComboBox* CUIHonorRecallChargeDlg::CountBox() const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(kCountBox));
}

int CUIHonorRecallChargeDlg::Price() { return honor::Reserved("KEY_RECALL_RECHARGE", "SKEY_SPECIES_NORMAL"); }

void CUIHonorRecallChargeDlg::Setup(PvPKillEntry* entry) {
    m_entry = entry;
    m_playerId = entry ? entry->Id() : 0;
    // A null entry counts as full, so free becomes 0 and the branch that reads the entry's name is
    // not reached without one. With 7 charges held, free is 3 and the list offers 1 to 3.
    const int held = entry ? entry->RecallCharges() : kMaxCharges;
    const int free = held >= kMaxCharges ? 0 : kMaxCharges - held;
    if (!CountBox()) return;
    honor::SetText(*this, kChargesText, std::to_string(held));
    CUIControlBase* buy = GetControl(kBuyButton);
    if (free == 0) {
        honor::SetText(*this, kMessageText, honor::Text(2006088));
        if (buy) buy->SetVisible(false);
        m_chosen = 0;
    } else {
        honor::SetText(*this, kMessageText, honor::Format(2006065, "%s ", entry->Name().c_str()));
        if (buy) buy->SetVisible(true);
        m_chosen = 1;
    }
    FillCountList(free);
    ShowCost(m_chosen);
}

void CUIHonorRecallChargeDlg::FillCountList(int count) {
    CUIControlComboBox* box = CountBox();
    if (!box) return;
    CUIControlListBox* list = box->GetListBox();
    if (list) list->ResetContent();
    for (int n = 1; n <= count; ++n) box->AddString(std::to_string(n).c_str(), 13);
    if (list) list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    box->SetCurSel(0);
}

void CUIHonorRecallChargeDlg::ShowCost(int count) {
    // Read anew on each call; the count is widened to 64 bits before the multiplication, so a high
    // price cannot overflow the product.
    const int price = Price();
    // Without a price there is no cost to show.
    honor::SetText(*this, kCostText, price < 0 ? std::string("-") : std::to_string(int64_t(count) * price));
}

void CUIHonorRecallChargeDlg::Activate() {
    CUIBase::Activate();
    m_chosen = 0;
}

void CUIHonorRecallChargeDlg::Show() { ShowImagesAndControls(); }

void CUIHonorRecallChargeDlg::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    // The drop list follows the popup.
    if (CUIControlComboBox* box = CountBox()) box->SetRect(box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight());
}

bool CUIHonorRecallChargeDlg::OnLButtonDown() {
    CUIControlComboBox* box = CountBox();
    // An open drop list gets the press before the controls, so a click on one of its rows does not
    // also reach a control beneath it.
    if (box && box->IsOpen() && box->OnLButtonDown()) return true;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle) CUIControlBase::CursorPos(m_anchorX, m_anchorY);
        return true;
    }
    return false;
}

bool CUIHonorRecallChargeDlg::OnMouseMove() {
    int x = 0, y = 0;
    bool moved = false;
    // While DragStep reports a drag the move ends here, even when the position did not change.
    if (honor::DragStep(*this, m_anchorX, m_anchorY, x, y, moved)) {
        if (moved) SetRect(x, y, m_width, m_height);
        return true;
    }
    if (CUIControlComboBox* box = CountBox(); box && box->OnMouseMove()) return true;
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->OnMouseMove()) return true;
    return HitTest();
}

bool CUIHonorRecallChargeDlg::OnLButtonUp() {
    CUIControlComboBox* box = CountBox();
    if (box && box->IsOpen() && box->OnLButtonUp()) {
        // Row 0 reads "1", so the count is the row index plus one.
        m_chosen = box->GetCurSel() + 1;
        ShowCost(m_chosen);
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kBuyButton) {
            Buy();
        } else if (i == kCancelButton) {
            honor::PlaySound("click.wav");
            if (m_owner) m_owner->CloseRecallChargeDialog();
        }
        return true;
    }
    return false;
}

void CUIHonorRecallChargeDlg::Buy() {
    honor::PlaySound("click.wav");
    // Closed before the checks, so the popup also goes away when the purchase is refused. Members
    // are still read below, so closing must leave this object alive.
    if (m_owner) m_owner->CloseRecallChargeDialog();
    else Deactivate();
    CUIControlComboBox* box = CountBox();
    const int count = box ? box->GetCurSel() + 1 : 0;
    const int price = Price();
    if (m_playerId == 0 || count <= 0) return;
    // Without the reserved price the cost is unknown: nothing is bought.
    if (price < 0) {
        honor::Post(honor::Text(8000004), 12);
        return;
    }
    // Row index 2 at a price of 500 costs 3 * 500 = 1500; holding exactly that much is enough.
    const int64_t cost = int64_t(count) * price;
    if (honor::LocalMoney() < cost) {
        honor::PostText(honor::Text(85), 12);
        return;
    }
    // The list has at most kMaxCharges rows, so the count fits the byte.
    SendHonorRecallCharge(m_playerId, uint8_t(count));
}
