/*
 * Lists NPCs by kind with their rates and money, and owns the buy and sell rate windows. Activate
 * asks for the permissions; SetPermissions picks a first kind from them and requests its NPCs, and
 * OnNpcList fills the page and requests the rates of that kind. Rate answers are stored in the
 * page's fields before the windows are told to show them. m_currentRate points to one of the two
 * windows without owning it, and while that window is open it gets mouse events first.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_NpcPossession.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWar_NpcMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Text/FontClass.h"
#include "tables/TextIds.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kRateSwitch = 112;

}  // namespace

std::string AreaWarNumberText(int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    return text;
}


// A position outside the table falls back to the first kind, so the result is a valid reference
// for any argument.
const AreaOccupyKindEntry& CUIAreaOccupyGuildWarNpc_NpcPossession::KindAt(int position) const {
    return m_kinds[size_t(position >= 0 && position < kKindCount ? position : 0)];
}

CUIAreaOccupyGuildWarNpc_NpcPossession::CUIAreaOccupyGuildWarNpc_NpcPossession(CUIAreaOccupyGuildWarNpcMgr* owner)
    : CUIAreaOccupyGuildWarNpcPage(kWindowId, owner, "GuildWar_4.ui", kControlCount,
                                   {CUIAreaOccupyGuildWarNpcMgr::kApplicationPage, CUIAreaOccupyGuildWarNpcMgr::kOrderPage,
                                    CUIAreaOccupyGuildWarNpcMgr::kAlliancePage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {
    // Position p belongs to kind button 6 + p; labels are game texts.
    static constexpr std::pair<int, int32_t> kKinds[kKindCount] = {{90005, 1}, {90006, 2},  {90007, 3}, {90008, 4},
                                                                   {90009, 5}, {90012, 10}, {90010, 6}, {90011, 7}};
    // Position and kind code are not the same order: position 5, button 11, has code 10, while
    // positions 6 and 7 have codes 6 and 7. Requests must use the code from this table, not the
    // button's position.
    for (size_t i = 0; i < m_kinds.size(); ++i) m_kinds[i] = {hud::GameText(kKinds[i].first), kKinds[i].second};
    editedBuyRate = editedSellRate = CUIAreaOccupyGuildWar_NpcMgrRate::MinimumRate();
    m_money = std::make_unique<CMoneyExplain>();
    // On a page that cannot open the rate windows are never built, so m_buy and m_sell stay null;
    // the other methods test for that.
    if (!IsOpenable()) return;
    m_buy = std::make_unique<CUIAreaOccupyGuildWar_NpcMgr_Buy>(this);
    m_sell = std::make_unique<CUIAreaOccupyGuildWar_NpcMgr_Sell>(this);
    // Both windows start closed, which also matters to OnNpcList: it fills the visible list only
    // while the current window is inactive.
    m_buy->Deactivate();
    m_sell->Deactivate();
    m_currentRate = m_buy.get();
}

CUIAreaOccupyGuildWarNpc_NpcPossession::~CUIAreaOccupyGuildWarNpc_NpcPossession() {
    m_currentRate = nullptr;
    if (CUIControlItemListBox* list = List()) list->ResetContent();
}

CUIControlItemListBox* CUIAreaOccupyGuildWarNpc_NpcPossession::List() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(kList));
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::Activate() {
    // Empties the old rows at once, so they do not stay on view until the permission and list
    // answers have come in.
    if (CUIControlItemListBox* list = List()) list->ResetContent();
    areawar::RequestPossessionPermission();
    CUIBase::Activate();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::Deactivate() {
    CUIBase::Deactivate();
    // The rate windows are separate from the page's controls and would otherwise stay active after
    // the page closes.
    if (m_currentRate) CloseRateWindows();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::SetPosition(int x, int y) {
    MoveAndPlace(x, y);
    // Both windows get the same spot, half the page's width and a fifth of its height from its
    // corner, so switching between them does not make the window jump.
    for (CUIBase* rate : {static_cast<CUIBase*>(m_buy.get()), static_cast<CUIBase*>(m_sell.get())})
        if (rate) rate->SetPosition(x + m_width / 2, y + m_height / 5);
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::OnLButtonDown() {
    if (m_currentRate && m_currentRate->IsActive() && m_currentRate->OnLButtonDown()) return true;
    return CUIAreaOccupyGuildWarNpcPage::OnLButtonDown();
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::OnMouseMove() {
    if (m_currentRate && m_currentRate->IsActive() && m_currentRate->OnMouseMove()) {
        // The two rate windows stay on one spot.
        CUIBase* other = m_currentRate == m_buy.get() ? static_cast<CUIBase*>(m_sell.get()) : m_buy.get();
        if (other) other->SetPosition(m_currentRate->GetX(), m_currentRate->GetY());
        return true;
    }
    const bool inside = CUIAreaOccupyGuildWarNpcPage::OnMouseMove();
    CUIControlBase* money = GetControl(kMoneyText);
    moneyHover = money && money->IsMouseOver();
    return inside;
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::OnLButtonUp() {
    // An open rate window takes the release first; the page's own buttons see only what it leaves.
    if (m_currentRate && m_currentRate->IsActive() && m_currentRate->OnLButtonUp()) return true;
    const int index = ReleasedControlIndex();
    if (HandlePageButton(index)) return true;
    if (index >= kFirstKindButton && index < kFirstKindButton + kKindCount) {
        hud::PlayUiSound("click.wav");
        areawar::RequestNpcList(KindAt(index - kFirstKindButton).kindCode);
        return true;
    }
    if (index == kRateButton) {
        hud::PlayUiSound("click.wav");
        if (!hud::ContentOn(kRateSwitch)) {
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
                if (CUIMsgBox* box = boxes->ShowMsgBox(277, 9, 0, 0, 0, 0, 0, 0, hud::GameText(106), true, false, 3.0f))
                    box->MoveTo((GetScreenWidth() - box->GetWidth()) / 2, (GetScreenHeight() - box->GetHeight()) / 2, 114);
            return true;
        }
        const AreaOccupyNpcPermission* rights = m_permissions.get();
        // Only the first right opens the rate window, starting with the buy side, and asks for the
        // rates of the kind last listed. A player with just the second or third right reads 70366;
        // one with none, or whose permissions have not arrived, reads 70291.
        if (rights && rights->first) {
            if (m_buy) {
                m_currentRate = m_buy.get();
                m_buy->Activate();
            }
            areawar::RequestKindRates(currentKind);
        } else {
            const bool none = !rights || (!rights->second && !rights->third);
            hud::ChatLine(hud::GameText(none ? 70291 : 70366), 12);
        }
        return true;
    }
    return index >= 0 || IsMouseInRect();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The kind of the last list keeps its button lit.
    for (int position = 0; position < kKindCount; ++position) {
        auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstKindButton + position));
        if (button) button->SetHighlight(false);
    }
    for (int position = 0; position < kKindCount; ++position) {
        if (KindAt(position).kindCode != selectedKind) continue;
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstKindButton + position)))
            button->SetHighlight(true);
        break;
    }
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (m_currentRate && m_currentRate->IsActive()) m_currentRate->Show();
    // Drawn last so that the tip lies on top. The test for a positive sum also keeps a negative
    // value from becoming a huge number in the unsigned cast.
    if (moneyHover && totalMoney > 0 && m_money) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_money->ShowAmountTip(x, y, uint64_t(totalMoney), hud::GameText(texts::kMoneyUnit));
    }
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::Update(float seconds) {
    if (m_currentRate) m_currentRate->Update(seconds);
}

// Each of the three low bits is one right, and the lowest one set picks the kind listed first:
// bits 0x06 have no first right but a second, so kind 4 is requested. With none of the three set,
// no list is requested.
void CUIAreaOccupyGuildWarNpc_NpcPossession::SetPermissions(uint8_t bits) {
    m_permissions = std::make_unique<AreaOccupyNpcPermission>();
    m_permissions->first = bits & 0x01 ? 1 : 0;
    m_permissions->second = bits & 0x02 ? 1 : 0;
    m_permissions->third = bits & 0x04 ? 1 : 0;
    const int kind = m_permissions->first ? 1 : m_permissions->second ? 4 : m_permissions->third ? 6 : 0;
    if (kind) areawar::RequestNpcList(kind);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnNpcList(const AreaOccupyNpcList& answer) {
    // While a rate window is open, an answer belongs to that window's choice: the page's list,
    // money total and lit kind button stay as they are, and only the data behind the rate windows
    // is renewed.
    const bool listShown = m_currentRate && !m_currentRate->IsActive();
    if (listShown) {
        totalMoney = answer.totalMoney;
        if (auto* money = dynamic_cast<CUIControlTextBox*>(GetControl(kMoneyText))) money->SetText(AreaWarNumberText(totalMoney));
    }
    CUIControlItemListBox* list = List();
    if (list && listShown) {
        list->ResetContent();
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        for (const AreaOccupyNpcListEntry& entry : answer.entries) {
            // Returning from inside the loop also skips everything after it: rows already added
            // stay, while npcEntries, currentKind and the rate windows keep the previous answer.
            const CEntityScript* script = scripts ? scripts->FindScript(entry.npc.type) : nullptr;
            // An NPC the templates do not know ends the answer here.
            if (!script) return;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%s", script->Name.c_str());
            CUIListBoxItem2* row = list->AddItem(cell);
            if (!row) continue;
            std::snprintf(cell, sizeof cell, "%s", script->KoreanName.c_str());
            row->AddCell(cell);
            // rateB comes first: rateB 5 and rateA 10 read "5%/10%".
            std::snprintf(cell, sizeof cell, "%d%%/%d%%", entry.rateB, entry.rateA);
            row->AddCell(cell);
            std::snprintf(cell, sizeof cell, "%s", AreaWarNumberText(entry.money).c_str());
            row->AddCell(cell, CMoneyExplain::GetAmountColor(uint64_t(entry.money), 13), 3, 12);
        }
        selectedKind = answer.kind;
        list->SetTopIndex(0);
    }
    if (list) {
        npcEntries.clear();
        int row = 0;
        // Rows count from 1 because row 0 stands for the whole kind when OnKindRates calls
        // ShowRates.
        for (const AreaOccupyNpcListEntry& entry : answer.entries) npcEntries.push_back({entry.npc, ++row});
    }
    currentKind = answer.kind;
    // The first NPC becomes the current one; an empty answer leaves a default id.
    currentNpc = answer.entries.empty() ? NuvorID2() : answer.entries.front().npc;
    if (m_currentRate) {
        // Must follow the refill of npcEntries and currentKind above, so that the windows do not
        // build their lists from the previous answer.
        if (m_buy) m_buy->FillNpcList();
        if (m_sell) m_sell->FillNpcList();
    }
    areawar::RequestKindRates(currentKind);
}

int CUIAreaOccupyGuildWarNpc_NpcPossession::RowOf(const NuvorID2& npc) const {
    for (const AreaOccupyNpcEntry& entry : npcEntries)
        if (entry.npc == npc) return entry.row;
    // An unknown NPC gets the row after the last: with three entries the result is 4, which no
    // listed NPC has.
    return int(npcEntries.size()) + 1;
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnNpcRates(const AreaOccupyRates& answer) {
    if (!m_currentRate) return;
    currentNpc = answer.npc;
    // ShowRates receives only a row and a flag, so the values have to be in these fields before it
    // is called.
    buyRate = answer.buyRate;
    buyAmount = answer.buyAmount;
    sellRate = answer.sellRate;
    sellAmount = answer.sellAmount;
    const int row = RowOf(currentNpc);
    if (m_buy) m_buy->ShowRates(row, false);
    if (m_sell) m_sell->ShowRates(row, false);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnKindRates(const AreaOccupyRates& answer) {
    // A rate of 255 means that the kind has none to show: the stored rate is kept and the window
    // is told by the flag. The amounts are taken over in either case.
    constexpr uint8_t kNone = 255;
    buyAmount = answer.buyAmount;
    if (answer.buyRate != kNone) buyRate = answer.buyRate;
    if (m_buy) m_buy->ShowRates(0, answer.buyRate == kNone);
    sellAmount = answer.sellAmount;
    if (answer.sellRate != kNone) sellRate = answer.sellRate;
    if (m_sell) m_sell->ShowRates(0, answer.sellRate == kNone);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::SwitchRateWindow(int windowId) {
    if (!m_currentRate) return;
    CUIAreaOccupyGuildWar_NpcMgrRate* next = windowId == CUIAreaOccupyGuildWar_NpcMgr_Buy::kWindowId
                                                  ? static_cast<CUIAreaOccupyGuildWar_NpcMgrRate*>(m_buy.get())
                                              : windowId == CUIAreaOccupyGuildWar_NpcMgr_Sell::kWindowId
                                                  ? static_cast<CUIAreaOccupyGuildWar_NpcMgrRate*>(m_sell.get())
                                                  : nullptr;
    // Any id other than the buy or sell window's ends here, with the current window untouched.
    if (!next) return;
    // Read before Deactivate, which would make the answer false. If the window was already closed,
    // nothing opens and m_currentRate keeps pointing to it.
    const bool wasActive = m_currentRate->IsActive();
    m_currentRate->Deactivate();
    if (!wasActive) return;
    m_currentRate = next;
    m_currentRate->Activate();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::CloseRateWindows() {
    if (m_buy) m_buy->Deactivate();
    if (m_sell) m_sell->Deactivate();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::ShowMoneyTip(uint32_t low, uint32_t high) const {
    if (!m_money) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Joins two 32-bit halves; widening high before the shift keeps its bits. With high 1 and low
    // 5 the amount is 4294967301.
    m_money->ShowAmountTip(x, y, uint64_t(high) << 32 | low, hud::GameText(texts::kMoneyUnit));
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::FillKindLists() {
    // Cleared before the permission test, so a player without rights ends with an empty list, not
    // an old one. Any single right adds all eight kinds, in button order.
    kindList.clear();
    if (!m_permissions) return;
    if (m_permissions->first || m_permissions->second || m_permissions->third)
        for (int position = 0; position < kKindCount; ++position) kindList.push_back(KindAt(position));
    if (!m_currentRate) return;
    // The windows are refilled last, once kindList is complete, and also when no right was
    // granted.
    if (m_buy) m_buy->FillKindList();
    if (m_sell) m_sell->FillKindList();
}
