/*
 * Runs the two windows in which the buy and sell rates of the guild's NPCs are edited. The base
 * class fills the lists, handles input and sends requests; the derived windows supply the layout
 * and the page fields behind EditedRate, CurrentRate and Amount. Rates, kinds and NPC entries live
 * on the possession page, so both windows work on the same data. Choosing a kind or an NPC sends a
 * request, and the page's fields must be up to date before FillKindList, FillNpcList or ShowRates
 * puts them on screen.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWar_NpcMgr.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_NpcPossession.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "app/state/NuvorSystem.h"
#include "tables/ReservedDef.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kWarGroup = 2, kMinimumKey = 6, kMaximumKey = 7;
constexpr double kApplyAllSpacing = 60.0;

// A missing table and a zero or negative entry all give the fallback, so a limit is above zero as
// long as its fallback is.
int ReservedOr(int key, int fallback) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    const int value = reserved ? reserved->GetInt(kWarGroup, key) : -1;
    return value > 0 ? value : fallback;
}

void SetBoxText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

void Relayout(CUIControlListBox& list) { list.SetListRect(list.GetX(), list.GetY(), list.GetWidth(), list.GetHeight()); }

// A combo box's list refilled from scratch: rebuilt on every row, drawn the alternate way.
void StartList(CUIControlListBox& list) {
    list.ResetContent();
    list.SetLayoutFlag(true);
    list.SetAllSelectable(true);
}

}  // namespace

int CUIAreaOccupyGuildWar_NpcMgrRate::MinimumRate() { return ReservedOr(kMinimumKey, 4); }
int CUIAreaOccupyGuildWar_NpcMgrRate::MaximumRate() { return ReservedOr(kMaximumKey, 20); }

CUIAreaOccupyGuildWar_NpcMgrRate::CUIAreaOccupyGuildWar_NpcMgrRate(int id, CUIAreaOccupyGuildWarNpc_NpcPossession* page,
                                                                   const char* layout)
    : CUIBase(id), m_page(page) {
    LoadLayout(layout);
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    m_dragX = m_x;
    m_dragY = m_y;
    UpdateChildPositions();
    SetBoxText(*this, kEditedRate, std::to_string(MinimumRate()));
    SetBoxText(*this, kCaption, hud::GameText(70371));
}

CUIControlComboBox* CUIAreaOccupyGuildWar_NpcMgrRate::Combo(int index) const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(index));
}

CUIControlListBox* CUIAreaOccupyGuildWar_NpcMgrRate::ComboList(int index) const {
    CUIControlComboBox* combo = Combo(index);
    return combo ? combo->GetListBox() : nullptr;
}

bool CUIAreaOccupyGuildWar_NpcMgrRate::OnLButtonDown() {
    // An open drop-down takes the press alone.
    for (int index : {kKindCombo, kNpcCombo})
        if (CUIControlComboBox* combo = Combo(index); combo && combo->IsOpen()) return combo->OnLButtonDown();
    return PressAndStartDrag(m_dragX, m_dragY);
}

bool CUIAreaOccupyGuildWar_NpcMgrRate::OnMouseMove() {
    const bool inside = DragByTitleButton(m_dragX, m_dragY);
    CUIControlBase* amount = GetControl(kAmount);
    m_hover = amount && amount->IsMouseOver();
    return inside;
}

void CUIAreaOccupyGuildWar_NpcMgrRate::Show() {
    ShowImagesAndControls();
    // The amount is passed as two 32-bit halves: 1500 gives low 1500 and high 0. Converting to
    // unsigned first makes the shift bring in zeros.
    if (m_hover && m_page) m_page->ShowMoneyTip(uint32_t(uint64_t(m_tipAmount)), uint32_t(uint64_t(m_tipAmount) >> 32));
}

void CUIAreaOccupyGuildWar_NpcMgrRate::FillKindList() {
    CUIControlListBox* list = ComboList(kKindCombo);
    if (!list || !m_page) return;
    StartList(*list);
    // Rows are added in kindList order, because OnLButtonUp and SelectKindRow use the row number
    // as an index into kindList.
    for (const AreaOccupyKindEntry& kind : m_page->kindList) {
        const int row = list->AddString(kind.label.c_str(), 13, false, 15, 0, 0, 2);
        if (kind.kindCode == m_page->currentKind && row > 0) list->SetCurSel(list->GetCount() - 1);
    }
    Relayout(*list);
}

void CUIAreaOccupyGuildWar_NpcMgrRate::FillNpcList() {
    CUIControlListBox* list = ComboList(kNpcCombo);
    if (!list || !m_page) return;
    StartList(*list);
    // Row 0 stands for all NPCs of the kind, which puts the NPCs at row 1 onward, in line with the
    // 1-based entry.row that OnLButtonUp looks for.
    list->AddString(hud::GameText(70436), 13, false, 15, 0, 0, 2);
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    for (const AreaOccupyNpcEntry& entry : m_page->npcEntries) {
        // Skipping an unknown NPC and going on would move later names off their entry.row: with
        // entry 2 left out, entry 3 would sit at row 2.
        const CEntityScript* script = scripts ? scripts->FindScript(entry.npc.type) : nullptr;
        // An NPC the templates do not know ends the filling.
        if (!script) return;
        list->AddString((script->KoreanName + script->Name).c_str(), 13, false, 15, 0, 0, 2);
    }
    list->SetCurSel(0);
    Relayout(*list);
    SelectKindRow();
}

// Puts the selection back on the page's current kind after the combo box has moved it; when no
// entry has that kind code, the selection stays where it is.
void CUIAreaOccupyGuildWar_NpcMgrRate::SelectKindRow() {
    CUIControlListBox* list = ComboList(kKindCombo);
    if (!list || !m_page) return;
    const auto& kinds = m_page->kindList;
    for (size_t row = 0; row < kinds.size(); ++row)
        if (kinds[row].kindCode == m_page->currentKind) {
            list->SetCurSel(int(row));
            break;
        }
    Relayout(*list);
}

// Reads CurrentRate and Amount from the derived window, so the page's fields must be set first.
// noRate blanks the rate alone; the amount is still written and kept for the money tip.
void CUIAreaOccupyGuildWar_NpcMgrRate::ShowRates(int row, bool noRate) {
    SetBoxText(*this, kCurrentRate, noRate ? std::string() : AreaWarNumberText(CurrentRate()));
    m_tipAmount = Amount();
    SetBoxText(*this, kAmount, AreaWarNumberText(m_tipAmount));
    if (CUIControlListBox* list = ComboList(kNpcCombo)) {
        list->SetCurSel(row);
        Relayout(*list);
    }
}

void CUIAreaOccupyGuildWar_NpcMgrRate::ShowEditedRate() { SetBoxText(*this, kEditedRate, std::to_string(EditedRate())); }

void CUIAreaOccupyGuildWar_NpcMgrRate::Apply() {
    CUIControlListBox* npcs = ComboList(kNpcCombo);
    if (!npcs || !m_page) return;
    const int row = npcs->GetCurSel();
    // Both rates are sent, whichever window applies them, each cut to one byte, so they have to
    // stay within 0 to 255.
    const uint8_t sell = uint8_t(m_page->editedSellRate), buy = uint8_t(m_page->editedBuyRate);
    const uint8_t kind = uint8_t(m_page->currentKind);
    // The row just decides between one NPC and the whole kind; the NPC itself comes from
    // currentNpc. No selection (-1) counts as the whole kind.
    if (row > 0) {
        areawar::RequestRateChange(m_page->currentNpc, sell, buy);
    } else {
        const double now = FrameClockNow();
        // The mark sits on the page, so both windows share one wait. After an apply at second 200,
        // tries up to and including 260 get the chat line and leave the applied rates unchanged.
        // The initial mark of 65 puts the first accepted one after second 125.
        if (now - double(m_page->applyAllMark) <= kApplyAllSpacing) {
            hud::ChatLine(hud::GameText(70370), 6);
            return;
        }
        areawar::RequestApplyAllRates(kind, sell, buy);
        m_page->applyAllMark = float(now);
    }
    // Recorded when the request goes out, without waiting for an answer.
    m_page->appliedBuyRate = m_page->editedBuyRate;
    m_page->appliedSellRate = m_page->editedSellRate;
}

bool CUIAreaOccupyGuildWar_NpcMgrRate::OnLButtonUp() {
    if (CUIControlComboBox* kinds = Combo(kKindCombo); kinds && kinds->OnLButtonUp()) {
        CUIControlListBox* list = kinds->GetListBox();
        const int row = list ? list->GetCurSel() : -1;
        if (row != -1 && m_page && row >= 0 && size_t(row) < m_page->kindList.size())
            areawar::RequestNpcList(m_page->kindList[size_t(row)].kindCode);
        // The page changes its kind when the answer comes.
        SelectKindRow();
        return true;
    }
    if (CUIControlComboBox* npcs = Combo(kNpcCombo); npcs && npcs->OnLButtonUp()) {
        CUIControlListBox* list = npcs->GetListBox();
        const int row = list ? list->GetCurSel() : -1;
        if (!m_page) return true;
        // Row 0 and no selection ask for the rates of the whole kind; a higher row that matches no
        // entry sends nothing.
        if (row <= 0) {
            areawar::RequestKindRates(m_page->currentKind);
            return true;
        }
        for (const AreaOccupyNpcEntry& entry : m_page->npcEntries)
            if (entry.row == row) {
                areawar::RequestNpcRates(m_page->currentKind, entry.npc);
                break;
            }
        return true;
    }
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    switch (index) {
    case 1:
    case 3:
        hud::PlayUiSound("click.wav");
        if (m_page) m_page->CloseRateWindows();
        break;
    case kApply:
        hud::PlayUiSound("click.wav");
        Apply();
        break;
    case kSwitch:
        hud::PlayUiSound("click.wav");
        if (m_page) m_page->SwitchRateWindow(OtherWindow());
        break;
    case kPlus:
        // EditedRate returns a reference, so the assignment writes straight into the page.
        // Clamping after the step keeps the rate within the limit even when the step would
        // overshoot it.
        EditedRate() = std::min(EditedRate() + kRateStep, MaximumRate());
        ShowEditedRate();
        break;
    case kMinus:
        EditedRate() = std::max(EditedRate() - kRateStep, MinimumRate());
        ShowEditedRate();
        break;
    default: break;
    }
    return true;
}

CUIAreaOccupyGuildWar_NpcMgr_Buy::CUIAreaOccupyGuildWar_NpcMgr_Buy(CUIAreaOccupyGuildWarNpc_NpcPossession* page)
    : CUIAreaOccupyGuildWar_NpcMgrRate(kWindowId, page, "GuildWar_Auction2.ui") {}

void CUIAreaOccupyGuildWar_NpcMgr_Buy::Activate() {
    if (m_page) m_page->FillKindLists();
    CUIBase::Activate();
}

// Has no fallback value, unlike the two getters below, because it hands out a reference into the
// page; it must be called with a page set.
int32_t& CUIAreaOccupyGuildWar_NpcMgr_Buy::EditedRate() { return m_page->editedBuyRate; }
int32_t CUIAreaOccupyGuildWar_NpcMgr_Buy::CurrentRate() const { return m_page ? m_page->buyRate : 0; }
int32_t CUIAreaOccupyGuildWar_NpcMgr_Buy::Amount() const { return m_page ? m_page->buyAmount : 0; }

CUIAreaOccupyGuildWar_NpcMgr_Sell::CUIAreaOccupyGuildWar_NpcMgr_Sell(CUIAreaOccupyGuildWarNpc_NpcPossession* page)
    : CUIAreaOccupyGuildWar_NpcMgrRate(kWindowId, page, "GuildWar_Auction1.ui") {}

// A separate field from the buy rate: plus and minus here leave the buy edit alone, though Apply
// sends both.
int32_t& CUIAreaOccupyGuildWar_NpcMgr_Sell::EditedRate() { return m_page->editedSellRate; }
int32_t CUIAreaOccupyGuildWar_NpcMgr_Sell::CurrentRate() const { return m_page ? m_page->sellRate : 0; }
int32_t CUIAreaOccupyGuildWar_NpcMgr_Sell::Amount() const { return m_page ? m_page->sellAmount : 0; }
