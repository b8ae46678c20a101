/*
 * Runs a panel that combines two materials, with an optional correction item and bonus items, into
 * a new item. While m_state is 1 the player fills cells, which only point at items still lying in
 * their inventory slots and mark them inUse. SendCombine sends the request and enters state 2,
 * where the panel waits until ApplyAnswer creates the result or resets. Update then times the
 * pictures, either through state 3 alone or through 4, 5, 6, optionally 7, and 8. The inventory
 * changes at the very end, in UpdateResultItems, followed by Reset.
 */
#include "Interface3/MainInterface/UIItemCombinationForReuse.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIHelpForItemReuse2.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Network/NpcServiceRequests.h"
#include "Network/Disposer.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "platform/Clock.h"
#include "tables/ItemComposeTables.h"

#include <string>

namespace {

constexpr int kBonusValueAttr = 4, kStackAttr = 9, kTimerAttr = 78;
constexpr int kFixedTimer = 1000000;
constexpr int kMadeText = 9152;  // "{0} was made."
// Milliseconds, indexed by m_state. States 3 and 8 share one branch in Update and both read entry
// 3. The whole run takes 3 seconds on the short path, 7.5 on the long one and 9 with state 7.
constexpr uint32_t kStateTimes[] = {0, 0, 0, 3000, 1000, 1500, 2000, 1500, 3000};

// Type 0 stands for an empty cell, which is how SendCombine tells the table that there is no
// correction item.
uint32_t TypeOf(const NuvorItem* item) { return item ? item->GetId().type : 0; }

void Refuse(int code) { hud::ChatLine(hud::GameText(code), 6); }

// The server's own result texts of the combination.
const char* ResultText(int code) {
    // Null for other codes, which ApplyAnswer then hands to the item manager's own error display.
    switch (code) {
        case 235: return "조합 정보가 없다";
        case 236: return "조합 인덱스 잘못되었다";
        case 237: return "보정 확률을 적용할수 없는 아이템이다";
        case 238: return "사용할수 없는 조합 테이블이다";
        case 239: return "만들수 있는 아이템이 없다";
        case 240: return "확률이 잘못되었다";
        case 241: return "업그레이드 할수 없는 아이템이다";
        case 242: return "아이템 시간이 부족하다";
        case 243: return "보정확률을 적용할수 없다";
        case 244: return "아이템의 총 판매 가격이 잘못되었다";
        default: return nullptr;
    }
}

NuvorItemSlotManager* LocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

CUIItemCombinationForReuse::CUIItemCombinationForReuse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Recycle2_Item.ui");
    // A control of another type counts as missing: its cell keeps a null control and takes no
    // drops, icons or tips.
    auto button = [this](int index) -> CUIControlBase* {
        CUIControlBase* control = GetControl(index);
        return control && control->GetType() == CUIControlBase::kButton ? control : nullptr;
    };
    m_a.control = button(kCellA);
    m_b.control = button(kCellB);
    m_c.control = button(kCellC);
    m_result.control = button(kResultCell);
    for (int i = 0; i < kBonusCells; ++i) m_bonus[i].control = button(kFirstBonus + i);
    ResetToLayout();
    Reset();
}

CUIMgr* CUIItemCombinationForReuse::Windows() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

// Visibility and enabling go together, so a hidden cell also shows no item tip.
void CUIItemCombinationForReuse::ShowPicture(int index, bool on) {
    if (CUIControlBase* control = GetControl(index)) {
        control->SetVisible(on);
        control->SetEnabled(on);
    }
}

// Sets state and start time together because Update measures from the start time. Reset goes to
// state 1 without it, as that state is not timed.
void CUIItemCombinationForReuse::Enter(int state) {
    m_state = state;
    m_stateStart = plat::TickCount();
}

// The item does not leave its inventory slot. The inUse mark stops HeldItem from offering it for a
// second cell, and clearing the mouse ends the drag.
void CUIItemCombinationForReuse::PlaceItem(Cell& cell, NuvorItem* item) {
    cell.item = item;
    item->inUse = true;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
}

// Gives the item back to the player by dropping the mark. It writes to the item, so the pointer
// must still be valid.
void CUIItemCombinationForReuse::Empty(Cell& cell) {
    if (cell.item) cell.item->inUse = false;
    cell.item = nullptr;
}

void CUIItemCombinationForReuse::ReleaseBonus() {
    for (Cell& cell : m_bonus) Empty(cell);
}

// Closes the gap, because counting and summing stop at the first empty cell: removing the first of
// X, Y, Z leaves Y, Z and an empty cell. The marks travel with the items, so just the removed one
// is cleared.
void CUIItemCombinationForReuse::RemoveBonus(int index) {
    Empty(m_bonus[index]);
    for (int i = index; i + 1 < kBonusCells; ++i) m_bonus[i].item = m_bonus[i + 1].item;
    m_bonus[kBonusCells - 1].item = nullptr;
}

void CUIItemCombinationForReuse::SetBonusAllowed(bool allowed) {
    // An unchanged flag leaves the pictures and the placed bonus items alone.
    if (allowed == m_bonusAllowed) return;
    m_bonusAllowed = allowed;
    for (int i = 0; i < kBonusCells; ++i) ShowPicture(kFirstBonus + i, allowed);
    ShowPicture(kBonusText1, allowed);
    ShowPicture(kBonusImage, allowed);
    ShowPicture(kBonusText2, allowed);
    ShowPicture(kPlainText, !allowed);
    // Hidden cells must not keep items marked as in use.
    if (!allowed) ReleaseBonus();
}

// Used once the correction item is gone, when the pair alone decides whether bonus items are
// accepted. An incomplete pair accepts none.
void CUIItemCombinationForReuse::AllowBonusFromPair() {
    bool bonus = false;
    if (m_a.item && m_b.item) CItemComData::GetInstance().FindCombination(int(TypeOf(m_a.item)), int(TypeOf(m_b.item)), &bonus);
    SetBonusAllowed(bonus);
}

// The timer attribute tells how to read expireTime. At 0 or kFixedTimer the item passes without a
// time check. Above kFixedTimer, expireTime is a moment on the performance clock: 5000 at clock
// time 4000 leaves 1000 seconds. Below it, expireTime is itself the time left.
bool CUIItemCombinationForReuse::IsUsableForReuse(const NuvorItem& item) {
    const int timer = item.GetAttribute(kTimerAttr);
    if (timer == 0 || timer == kFixedTimer) return true;
    const double left = timer > kFixedTimer ? item.expireTime - GetPerformanceTime() : item.expireTime;
    return left > kMinSeconds;
}

void CUIItemCombinationForReuse::Reset() {
    for (Cell* cell : {&m_a, &m_b, &m_c, &m_result}) Empty(*cell);
    ReleaseBonus();
    // Hidden whatever the flag said, so that the constructor's first reset lays the cells out.
    m_bonusAllowed = true;
    SetBonusAllowed(false);
    m_bonusType = 0;
    m_bonusFlag = 0;
    m_newItem = nullptr;
    // Relies on the picture indices from kPlainMarker to kBonusPic2 being consecutive.
    for (int i = kPlainMarker; i <= kBonusPic2; ++i) ShowPicture(i, false);
    m_state = 1;
}

void CUIItemCombinationForReuse::ResetPosition() {
    ResetToLayout();
    // A sent request or running sequence keeps its items; resetting here would lose the cells that
    // UpdateResultItems still has to delete.
    if (m_state <= 1) Reset();
}

// Null also when the cursor is in tool mode, the item lies in inventory 0 or a cell already uses
// it.
NuvorItem* CUIItemCombinationForReuse::HeldItem() const {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || mouse->IsToolMode()) return nullptr;
    NuvorItem* item = mouse->GetPickedItem();
    if (!item || item->inven == 0 || item->inUse) return nullptr;
    return item;
}

// True means that the release hit this cell, even if the item was refused, so OnLButtonUp tries no
// further cell. A filled cell does not take the release; it has to be emptied first.
bool CUIItemCombinationForReuse::DropOnMaterial(Cell& cell, const Cell& other) {
    if (!cell.control || cell.item || !cell.control->OnLButtonRelease()) return false;
    NuvorItem* held = HeldItem();
    if (!held) return true;
    const CItemComData& table = CItemComData::GetInstance();
    const int type = int(TypeOf(held));
    if (!table.IsMaterial(type)) {
        Refuse(kNotMaterial);
        return true;
    }
    // Starts as true because a first material has nothing to be matched against.
    bool bonus = false, exists = true;
    // The check fits what is already placed: the full combination with all three, the material
    // against the correction item with two, or the pair alone. With one material missing, bonus
    // stays false and the bonus cells stay hidden.
    if (m_c.item) {
        exists = other.item ? table.FindCombinationWithAddItem(type, int(TypeOf(other.item)), int(TypeOf(m_c.item)), &bonus) >= 0
                            : table.MatchesAddItem(type, int(TypeOf(m_c.item)));
    } else if (other.item) {
        exists = table.FindCombination(type, int(TypeOf(other.item)), &bonus);
    }
    if (!exists) Refuse(kNoCombination);
    else if (!IsUsableForReuse(*held)) Refuse(kTooLittleTime);
    else {
        PlaceItem(cell, held);
        // Follows the placing because a new pair can open the bonus cells, or close them and
        // release what they hold.
        SetBonusAllowed(bonus);
    }
    return true;
}

// Mirrors DropOnMaterial for the correction cell: it may be filled before the materials, and is
// then matched against whichever are there.
bool CUIItemCombinationForReuse::DropOnCorrection() {
    if (!m_c.control || m_c.item || !m_c.control->OnLButtonRelease()) return false;
    NuvorItem* held = HeldItem();
    if (!held) return true;
    const CItemComData& table = CItemComData::GetInstance();
    const int type = int(TypeOf(held));
    if (!table.IsAddItem(type)) {
        Refuse(kNotCorrection);
        return true;
    }
    bool bonus = false, exists = true;
    if (m_a.item) {
        exists = m_b.item ? table.FindCombinationWithAddItem(int(TypeOf(m_a.item)), int(TypeOf(m_b.item)), type, &bonus) >= 0
                          : table.MatchesAddItem(int(TypeOf(m_a.item)), type);
    } else if (m_b.item) {
        exists = table.MatchesAddItem(int(TypeOf(m_b.item)), type);
    }
    if (!exists) Refuse(kNoCombination);
    else if (!IsUsableForReuse(*held)) Refuse(kTooLittleTime);
    else {
        PlaceItem(m_c, held);
        SetBonusAllowed(bonus);
    }
    return true;
}

bool CUIItemCombinationForReuse::DropOnBonus() {
    bool hit = false;
    // Goes through all cells without stopping at a hit, so each control gets the release.
    for (Cell& cell : m_bonus)
        if (cell.control && cell.control->OnLButtonRelease()) hit = true;
    if (!hit) return false;
    NuvorItem* held = HeldItem();
    if (!held) return true;
    // The item goes to the first free cell, not the one it was dropped on, which keeps the bonus
    // items without gaps.
    Cell* free = nullptr;
    for (Cell& cell : m_bonus)
        if (!cell.item) {
            free = &cell;
            break;
        }
    if (!free) return true;
    // A bonus item needs enough time left, a positive bonus value and a stack value of exactly 1.
    // With no free cell the drop is taken without a message.
    if (!IsUsableForReuse(*held)) Refuse(kTooLittleTime);
    else if (held->GetAttribute(kBonusValueAttr) <= 0) Refuse(kNoBonusValue);
    else if (held->GetAttribute(kStackAttr) != 1) Refuse(kStackedBonus);
    else PlaceItem(*free, held);
    return true;
}

int CUIItemCombinationForReuse::BonusCount() const {
    int n = 0;
    while (n < kBonusCells && m_bonus[n].item) ++n;
    return n;
}

bool CUIItemCombinationForReuse::SendCombine() {
    if (m_state != 1 || !m_a.item || !m_b.item) return false;
    bool bonus = false;
    // Looked up again from the cells, because the request carries the table index. A missing
    // correction item goes in as type 0.
    const int index = CItemComData::GetInstance().FindCombinationWithAddItem(int(TypeOf(m_a.item)), int(TypeOf(m_b.item)),
                                                                             int(TypeOf(m_c.item)), &bonus);
    if (index < 0) return false;
    hud::PlayUiSound("click.wav");
    // Bonus items are sent only if the combination found accepts them.
    const int n = bonus ? BonusCount() : 0;
    std::vector<const NuvorItem*> bonusItems;
    for (int i = 0; i < n; ++i) bonusItems.push_back(m_bonus[i].item);
    // A request that did not leave keeps the cells, ready to try again.
    if (SendReuseCombination(uint32_t(index), *m_a.item, *m_b.item, m_c.item, bonusItems) != 0) return false;
    // Leaving state 1 locks the cells and buttons, so the same items cannot be sent twice.
    Enter(2);
    return true;
}

// Byte 0 holds the result code, byte 1 the bonus flag, bytes 2 to 5 a bonus item type with the low
// byte first, and the new item's record starts at byte 6. Type bytes 10 27 00 00 in hexadecimal
// give 10000.
void CUIItemCombinationForReuse::ApplyAnswer(const uint8_t* record, int size) {
    const char* failure = nullptr;
    int code = size >= 1 ? record[0] : -1;
    if (code == 0 && size >= kAnswerSize && g_pPlayerEntity) {
        QR_ITEM item;
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        m_newItem = items && QR_ITEM::Read(record + 6, QR_ITEM::kSize, item) ? items->CreateItem(item) : nullptr;
        if (m_newItem) {
            int sum = 0;
            // The bonus items are still in their cells here, so their values can be summed to
            // choose the marker and the plus rate step.
            for (int i = 0; i < kBonusCells && m_bonus[i].item; ++i) {
                const int value = m_bonus[i].item->GetAttribute(kBonusValueAttr);
                if (value > 0) sum += value;
            }
            ShowPicture(sum > 0 ? kBonusMarker : kPlainMarker, true);
            ItemComPlusRate step;
            CItemComData::GetInstance().GetPlusRate(sum, &step);
            // Without a chance of a higher grade the result is shown at once in state 3; otherwise
            // the longer sequence starts in state 4.
            if (step.gradeUpRate <= 0) {
                Enter(3);
            } else {
                // While m_bonusType is set, Show draws that type's icon in the result cell in
                // place of the new item's.
                m_bonusFlag = record[1];
                m_bonusType = m_bonusFlag ? (uint32_t(record[2]) | uint32_t(record[3]) << 8 |
                                             uint32_t(record[4]) << 16 | uint32_t(record[5]) << 24)
                                          : 0;
                Enter(4);
            }
            m_result.item = m_newItem;
            return;
        }
        failure = "아이템 엔터티 생성 실패";
    }
    m_state = 1;
    m_stateStart = 0;
    // A failure returns the items to the player unchanged: Reset clears their marks and the cells
    // can be filled again.
    Reset();
    if (!failure) failure = ResultText(code);
    if (failure) hud::ChatLine(failure, 6);
    else if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(code);
}

void CUIItemCombinationForReuse::UpdateResultItems() {
    NuvorItemSlotManager* slots = LocalSlots();
    if (!slots) return;
    // The materials go first, so the new item can take a slot that one of them held. The pointers
    // are cleared directly because Empty would write to an item already given to DeleteSlotItem.
    for (Cell* cell : {&m_a, &m_b, &m_c}) {
        if (cell->item) slots->DeleteSlotItem(cell->item, __LINE__, __FILE__, "reuse combination");
        cell->item = nullptr;
    }
    for (Cell& cell : m_bonus) {
        if (cell.item) slots->DeleteSlotItem(cell.item, __LINE__, __FILE__, "reuse combination");
        cell.item = nullptr;
    }
    // The new item carries its own inventory and slot from the answer. Weight and chat message
    // follow only when the slot accepted it.
    if (m_newItem && slots->SetItem(m_newItem->inven, m_newItem->slot, m_newItem, "reuse combination")) {
        slots->UpdateWeight(true);
        // The result cell empties with the panel: the chat keeps what the combination made.
        char line[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance(); texts && texts->FormatText(kMadeText, line, sizeof line, "%s", m_newItem->GetName()))
            hud::ChatLine(line, 6);
    }
    m_result.item = nullptr;
    m_newItem = nullptr;
}

// Items keep ageing while they lie in the cells, so state 1 tests them on each update and takes
// out those that have become too old.
void CUIItemCombinationForReuse::CheckTimes() {
    for (Cell* cell : {&m_a, &m_b}) {
        if (!cell->item || IsUsableForReuse(*cell->item)) continue;
        Refuse(kTooLittleTime);
        Empty(*cell);
        // Without a full pair no combination can accept bonus items, so they are released too.
        SetBonusAllowed(false);
    }
    if (m_c.item && !IsUsableForReuse(*m_c.item)) {
        Empty(m_c);
        AllowBonusFromPair();
    }
    if (!m_bonusAllowed) return;
    // The index stays put after a removal because the next item has moved into that cell.
    for (int i = 0; i < kBonusCells;) {
        if (m_bonus[i].item && !IsUsableForReuse(*m_bonus[i].item)) {
            Refuse(kTooLittleTime);
            RemoveBonus(i);
        } else {
            ++i;
        }
    }
}

void CUIItemCombinationForReuse::Update(float) {
    if (m_state == 1) {
        CheckTimes();
        return;
    }
    // State 2 has no time limit here; ApplyAnswer ends it.
    if (m_state < 3 || m_state > 8) return;
    // The unsigned difference stays right when the tick counter wraps past its maximum.
    const uint32_t t = plat::TickCount() - m_stateStart;
    switch (m_state) {
        case 4:
            if (t < kStateTimes[4]) return;
            ShowPicture(kBonusMarker, false);
            ShowPicture(kPlainMarker, false);
            ShowPicture(kRecycle1, true);
            ShowPicture(kRecycle2, true);
            hud::PlayUiSound("recycle.wav");
            Enter(5);
            return;
        case 5:
            if (t < kStateTimes[5]) return;
            ShowPicture(kRecycle1, false);
            ShowPicture(kRecycle2, false);
            Enter(6);
            return;
        case 6:
            if (t < kStateTimes[6]) {
                // The two pictures swap every quarter of a second: at 600 ms the remainder is 100
                // and the first shows, at 800 ms it is 300 and the second shows.
                const bool first = t % 500 < 250;
                ShowPicture(kBlink1, first);
                ShowPicture(kBlink2, !first);
                return;
            }
            ShowPicture(kBlink2, false);
            ShowPicture(kBlink1, m_bonusFlag != 0);
            // From here on the result cell shows the new item itself.
            m_bonusType = 0;
            if (m_bonusFlag) {
                ShowPicture(kBonusPic1, true);
                ShowPicture(kBonusPic2, true);
                hud::PlayUiSound("elemental_222.wav");
            }
            Enter(m_bonusFlag ? 7 : 8);
            return;
        case 7:
            if (t < kStateTimes[7]) return;
            ShowPicture(kBonusPic1, false);
            ShowPicture(kBonusPic2, false);
            Enter(8);
            return;
        default:  // 3 and 8
            // The result stays on view for this time; only then does the inventory change and the
            // panel return to state 1.
            if (t < kStateTimes[3]) return;
            UpdateResultItems();
            Reset();
            return;
    }
}

bool CUIItemCombinationForReuse::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) break;
    // A press anywhere on the panel counts as taken, whether or not a control wanted it.
    return true;
}

bool CUIItemCombinationForReuse::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    CUIMgr* ui = Windows();
    // Buttons are tried before the cells, and their indices must be consecutive from kClose to
    // kHelp.
    for (int i = kClose; i <= kHelp; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        // During a request or the sequence the release is swallowed, so neither reset nor close
        // can drop items in use.
        if (m_state != 1) return true;
        switch (i) {
            case kReset:
                Reset();
                // The reset covers the recycling window too, so both start over together.
                if (auto* recycle = ui ? dynamic_cast<CUIReuseItemSystem*>(ui->FindWindowById(CUIReuseItemSystem::kWindowId)) : nullptr)
                    recycle->ResetPanel();
                break;
            case kCombine: SendCombine(); break;
            case kHelp:
                if (ui && !ui->IsWindowOpen(CUIHelpForItemReuse2::kWindowId)) ui->ToggleWindow(CUIHelpForItemReuse2::kWindowId);
                break;
            // The close button lands here. It releases the cells before closing, so no item stays
            // marked as in use.
            default:
                hud::PlayUiSound("click.wav");
                Reset();
                if (ui) ui->CloseWindow(CUIReuseItemSystem::kWindowId);
                break;
        }
        return true;
    }
    if (m_state != 1) return false;
    // The order matters little for the player, but each call stops the chain as soon as its cell
    // is hit, even on a refusal.
    if (DropOnMaterial(m_a, m_b) || DropOnMaterial(m_b, m_a) || DropOnCorrection()) return true;
    return m_bonusAllowed && DropOnBonus();
}

bool CUIItemCombinationForReuse::OnLButtonDblClk() {
    if (m_state != 1) return false;
    auto over = [](const Cell& cell) { return cell.control && cell.item && cell.control->IsMouseOver(); };
    for (Cell* cell : {&m_a, &m_b}) {
        if (!over(*cell)) continue;
        Empty(*cell);
        // Taking out a material breaks the pair, so the bonus items go back as well.
        if (m_bonusAllowed) SetBonusAllowed(false);
        return true;
    }
    if (over(m_c)) {
        Empty(m_c);
        // Removing the correction item leaves the pair, which may accept bonus items or not by
        // itself.
        AllowBonusFromPair();
        return true;
    }
    if (!m_bonusAllowed) return false;
    for (int i = 0; i < kBonusCells; ++i)
        if (over(m_bonus[i])) {
            RemoveBonus(i);
            return true;
        }
    return false;
}

void CUIItemCombinationForReuse::Show() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    auto icon = [&](const Cell& cell, gfx::Texture* texture) {
        if (texture && render && cell.control)
            render->DrawTexture(texture, float(cell.control->GetX()), float(cell.control->GetY()), 2);
    };
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    if (items) {
        for (const Cell* cell : {&m_a, &m_b, &m_c})
            if (cell->item) icon(*cell, items->GetItemIconTexture(cell->item));
        if (m_state >= 3 && m_state <= 8) {
            if (m_bonusType) icon(m_result, items->GetIconTextureByType(m_bonusType));
            else if (m_newItem) icon(m_result, items->GetItemIconTexture(m_newItem));
        }
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        // The bonus icons are drawn just before the first bonus control, over the earlier controls
        // and under the bonus cells themselves.
        if (int(i) == kFirstBonus && m_bonusAllowed && items)
            for (const Cell& cell : m_bonus)
                if (cell.item) icon(cell, items->GetItemIconTexture(cell.item));
        DrawControl(GetControl(int(i)));
    }
    if (!items) return;
    auto tip = [&](const Cell& cell, NuvorItem* item) {
        if (!cell.control || !cell.control->IsEnabled() || !item || !cell.control->IsMouseOver()) return false;
        items->ShowItemInfo(item, false, false, false, false, 0, 0);
        return true;
    };
    // Tips come after all drawing, and the first cell under the cursor ends the search.
    if (tip(m_a, m_a.item) || tip(m_b, m_b.item) || tip(m_c, m_c.item)) return;
    // The result has a tip in the two final states alone; in between, its cell may be showing the
    // icon of another type.
    if ((m_state == 3 || m_state == 8) && tip(m_result, m_newItem)) return;
    for (const Cell& cell : m_bonus)
        if (tip(cell, cell.item)) return;
}
