/*
 * Runs one composition page, from placing materials in its cells to applying the server's answer.
 * A carried item dropped on a cell is marked in use and its id stored in `slots`. The compose
 * button then passes through ComposePressed, Compose and SendCompositionRequest, which sets
 * Pending. OnResult or OnResultEx only store the answer; Update applies it once the gauge has run,
 * or Deactivate does so at once. ApplyResult and the other ways out end in ClearAll, which
 * releases the items and resets the shared state. The page spec supplies control indexes, sizes
 * and opcodes, so the same code serves different layouts.
 */
#include "Interface3/Composition/CompositionBase.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/CompositionRequests.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

namespace composition {

// Reads four bytes with the lowest first, so 10 27 00 00 (hex) gives 0x2710, or 10000. It does no
// bounds check; the caller must have four bytes left.
uint32_t U32At(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }

// The offset is tested first because a larger offset would make the unsigned subtraction wrap to a
// huge length. A record whose type and id are both zero counts as no item.
bool ReadRecord(const std::vector<uint8_t>& answer, size_t offset, QR_ITEM& out) {
    if (offset > answer.size() || !QR_ITEM::Read(answer.data() + offset, answer.size() - offset, out)) return false;
    return out.type != 0 || out.id != 0;
}

}  // namespace composition

namespace {

constexpr int kCompositionProgressWindow = 239;
constexpr int kCompoTextLevel = 6704, kCompoTextOtherRecipe = 608, kCompoTextWrongSpecial = 611, kCompoTextBusy = 4201;
constexpr int kCompoTextState = 1652, kCompoTextMoney = 85, kCompoTextClose = 10003, kCompoTextMade = 602, kCompoTextNotMade = 1101;
constexpr int kCompoTextWarnTitle = 609, kCompoTextWarn = 610;
// Read from the material, not from the result; zero leaves that side of the level range open.
constexpr int kCompoIatMinLevel = 156, kCompoIatMaxLevel = 157;

// Null when there is no UI, no such window or a window of another class. Callers must test for it,
// since a composition also completes without this window.
CUIEffect_SF* CompositionProgress(CCompositionWindowMgr* manager) {
    CUIMgr* ui = manager && manager->GetManager() ? manager->GetManager() : CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(kCompositionProgressWindow)) : nullptr;
}

CUIMgr* CompositionUi(CCompositionWindowMgr* manager) {
    return manager && manager->GetManager() ? manager->GetManager() : CUIMgr::GetInstance();
}

// Counts the option kinds with a nonzero value. A null item counts as 0, so an empty charm slot
// can be added in without a test.
int CompositionOptionCount(const NuvorItem* item) {
    int n = 0;
    if (item)
        for (int kind = 0; kind < CCompositionBase::kOptionKinds; ++kind) n += item->GetOption(kind) != 0;
    return n;
}

}  // namespace

CCompositionBase::CCompositionBase(CCompositionWindowMgr* owner, const CompositionPageSpec& spec)
    : CUIBase(kWindowId), manager(owner), m_spec(spec) {
    LoadLayout(spec.layout);
    UpdateChildPositions();
    // A page that fixes its recipe works on one recipe at a time and needs a single row of slots,
    // whatever number of rows it shows. With 5 rows and 4 columns it gets 4 slots; another page
    // gets 20.
    const int rows = spec.fixesRecipe ? 1 : spec.rows;
    slots.assign(size_t(rows * spec.columns), NuvorID2());
    answer.assign(spec.answerSize, 0);
    answerEx.assign(spec.answerExSize, 0);
}

CCompositionBase::~CCompositionBase() {
    // The placed items go back (their marks cleared) while the player still holds them.
    ClearAll(false);
    // ClearAll returns early when there is no player, before it reaches the dialog, so the dialog
    // is closed here too.
    CloseChildDialog();
}

// Slots hold ids, and the item is looked up on each call, so one that has left the inventory reads
// as an empty slot instead of a stale pointer. An index of -1, which SlotOf returns for no slot,
// gives null here and callers rely on that.
NuvorItem* CCompositionBase::Slot(int index) const {
    if (index < 0 || size_t(index) >= slots.size() || slots[size_t(index)].IsNull()) return nullptr;
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    return itemSlots ? itemSlots->FindItem(slots[size_t(index)]) : nullptr;
}

// True from a sent request until ClearAll. It stops a second request, and keeps the placed items
// in their slots while the answer is awaited.
bool& CCompositionBase::Pending() { return pending; }
// True while a stored answer waits to be applied.
bool& CCompositionBase::Answered() { return answerReceived; }

CUIControlScrollBar* CCompositionBase::ListBar() const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(m_spec.listBar));
}

// While the gauge exists, clicks and the wheel are refused and only control 0 is tried for a
// press.
bool CCompositionBase::IsGaugeRunning() const { return manager && manager->GetGauge(); }

CUIEffect_SF* CCompositionBase::Progress() const { return CompositionProgress(manager); }

void CCompositionBase::CloseChildDialog() { childDialog.reset(); }

// Tells whether the player's current state allows composing. Two of the states count only while
// content switch 228 is on.
bool CCompositionBase::IsComposeState() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    switch (player->GetState()) {
        case 0x60006: case 0x50002: case 0x50003: case 0x50004: case 0x50005: case 0x50006: case 0x5000B: return true;
        case 0x60014: case 0x5000A: return hud::ContentOn(228);
        default: return false;
    }
}

// Checks the equip level of the result against the range carried by the material. With a range of
// 40 to 60, a result of level 50 passes and one of level 70 is refused with a chat line. An
// unknown result or a level of 0 passes unchecked.
bool CCompositionBase::CheckMaterialLevel(uint32_t resultType, const NuvorItem* item) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* result = scripts ? scripts->Find(int(resultType)) : nullptr;
    const int level = result ? result->GetAttribute(IAT_EQUIP_LEVEL) : 0;
    if (level == 0 || !item) return true;
    const int low = item->GetAttribute(kCompoIatMinLevel), high = item->GetAttribute(kCompoIatMaxLevel);
    if ((low != 0 && level < low) || (high != 0 && level > high)) {
        hud::ChatLine(hud::GameText(kCompoTextLevel), 6);
        return false;
    }
    return true;
}

// Replaces an open dialog with the option warning. It returns at once; Update polls the dialog's
// result and continues or drops the composition.
void CCompositionBase::ShowOptionLimitWarning() {
    CloseChildDialog();
    childDialog = std::make_unique<CUIChildDlg>(GetId(), 0, 0, 0, 0, hud::GameText(kCompoTextWarnTitle), 32.0f, true, true,
                                                false, false, 0, false, 0);
    childDialog->SetMessage(hud::GameText(kCompoTextWarn), 13);
    childDialog->CenterAtTop();
}

void CCompositionBase::PostChat(int text, short type) const { hud::ChatLine(hud::GameText(text), type); }

void CCompositionBase::PlayItemSound(const NuvorItem* item, bool fallback) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (script && !script->dropSound.empty()) hud::PlayUiSound(script->dropSound.c_str());
    else if (fallback) hud::PlayUiSound("pickup.wav");
}

int64_t CCompositionBase::PlayerMoney() const {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

// Turns a control index into a cell. With firstCell 10 and rowStride 6, control 23 is 13 past the
// start, so row 2 and column 1. The stride may exceed the column count, in which case the extra
// controls fail the column test. On false, row and column may already have been written and must
// not be used.
bool CCompositionBase::CellOf(int control, int& row, int& column) const {
    const int at = control - m_spec.firstCell;
    if (at < 0 || m_spec.rowStride <= 0) return false;
    row = at / m_spec.rowStride;
    column = at % m_spec.rowStride;
    return row < m_spec.rows && column < m_spec.columns;
}

// An index outside the list, or a missing list, gives null, which stands for an empty row.
const CombinationEntry* CCompositionBase::GetRecipe(int n) const {
    const CombinationList* list = RecipeList();
    return list && n >= 0 && size_t(n) < list->size() ? (*list)[size_t(n)] : nullptr;
}

// Rows count from the scroll position: with listTop 3, row 2 shows recipe 5.
const CombinationEntry* CCompositionBase::RowRecipe(int row) const { return GetRecipe(listTop + row); }

// On a page that fixes its recipe, only the row showing the selected recipe has slots, so the
// placed items follow that recipe as the list scrolls and the other rows get -1. Elsewhere the
// slot depends on the visible row: with 4 columns, row 2 and column 1 give slot 9.
int CCompositionBase::SlotOf(int row, int column) const {
    if (column < 0 || column >= m_spec.columns) return -1;
    if (m_spec.fixesRecipe) return selectedRecipe && RowRecipe(row) == selectedRecipe ? column : -1;
    return row * m_spec.columns + column;
}

bool CCompositionBase::HasAnyItem() const {
    for (size_t s = 0; s < slots.size(); ++s)
        if (Slot(int(s))) return true;
    return false;
}

// Frees the recipe choice once the last item is gone, so that the next item placed may choose
// another recipe.
void CCompositionBase::ReleaseRecipeIfEmpty() {
    if (HasAnyItem()) return;
    selectedRecipe = nullptr;
    selectedRow = -1;
}

void CCompositionBase::RefreshList() {
    const CombinationList* list = RecipeList();
    // The bar's range is left alone while a request is out.
    if (CUIControlScrollBar* bar = ListBar(); bar && !Pending()) bar->SetRange(0, list ? int(list->size()) : 0, 5, listTop);
}

void CCompositionBase::ResetScroll() {
    listTop = 0;
    if (CUIControlScrollBar* bar = ListBar()) bar->SetPos(0);
}

// ---- Input ----

bool CCompositionBase::HitTest() {
    if (childDialog && childDialog->HitTest()) return true;
    return IsMouseInRect();
}

void CCompositionBase::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

bool CCompositionBase::OnLButtonDown() {
    // An open dialog takes all presses, so nothing behind it can change while it waits for a
    // choice.
    if (childDialog) return childDialog->OnLButtonDown();
    const bool gauge = IsGaugeRunning();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (gauge && i != 0) continue;
        if (!control->OnLButtonDown()) continue;
        if (i == 0) {
            // Keeps the distance from the window corner to the cursor for OnMouseMove. With the
            // cursor at x 500 and the window at 420, dragX is 80.
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            dragX = x - m_x;
            dragY = y - m_y;
            // The shield pages still drag while a composition runs; the others refuse every press.
            return !gauge || m_spec.tab == 6 || m_spec.tab == 7 ? true : false;
        }
        if (int(i) == m_spec.listBar)
            if (CUIControlScrollBar* bar = ListBar()) listTop = bar->GetPos();
        OnFamilyPress(int(i));
        return true;
    }
    return false;
}

bool CCompositionBase::OnMouseWheel(int delta) {
    if (IsGaugeRunning()) return false;
    CUIControlScrollBar* bar = ListBar();
    if (!bar) return false;
    const int before = bar->GetPos();
    bar->OnMouseWheel(delta);
    // listTop changes only when the bar really moved. At either end of the list the wheel is still
    // consumed.
    if (bar->GetPos() != before) listTop = bar->GetPos();
    return true;
}

bool CCompositionBase::OnMouseMove() {
    if (childDialog) {
        childDialog->OnMouseMove();
        return HitTest();
    }
    int x = 0, y = 0;
    // The manager moves its windows together, so a drag of this page does not set its position
    // directly.
    if (hud::HeldDragPosition(*this, 0, dragX, dragY, x, y) && manager) manager->MoveAllWindows(x, y);
    // The hover state is rebuilt on each move, so leaving a cell also removes its tooltip.
    costHover = false;
    hoveredItem = nullptr;
    hoveredRecipe = nullptr;
    hoveredColumn = 0;
    hoveredResult = false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (!control->HitTest(cx, cy)) continue;
        int row = 0, column = 0;
        if (CellOf(int(i), row, column)) {
            hoveredColumn = column;
            hoveredRecipe = RowRecipe(row);
            hoveredSlot = SlotOf(row, column);
            // The special column leaves hoveredItem null, and so Show gives no tooltip there.
            if (column != m_spec.specialColumn) hoveredItem = Slot(hoveredSlot);
        } else if (m_spec.resultIcon >= 0 && int(i) >= m_spec.resultIcon &&
                   (int(i) - m_spec.resultIcon) % m_spec.resultStride == 0 &&
                   (int(i) - m_spec.resultIcon) / m_spec.resultStride < m_spec.rows) {
            // Result icons sit resultStride controls apart. With resultIcon 30 and a stride of 6,
            // control 42 belongs to row 2.
            hoveredRecipe = RowRecipe((int(i) - m_spec.resultIcon) / m_spec.resultStride);
            hoveredResult = true;
        } else if (int(i) == m_spec.costBox) {
            costHover = true;
        }
        OnFamilyHover(int(i));
        break;
    }
    // The search above stops at the first control hit, but each control still needs the move to
    // keep its own state.
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    if (CUIControlScrollBar* bar = ListBar(); bar && bar->IsDragging()) listTop = bar->GetPos();
    return HitTest();
}

void CCompositionBase::CloseByButton() {
    hud::PlayUiSound("click.wav");
    PostChat(kCompoTextClose, 12);
    // While a request is out, the items stay in their slots, because ApplyResult needs them to
    // know what to consume.
    if (!Pending()) {
        ResetScroll();
        ClearAll(true);
    }
    if (CUIMgr* ui = CompositionUi(manager)) ui->CloseWindow(CCompositionWindowMgr::kWindowId);
}

void CCompositionBase::ToggleTab() {
    hud::PlayUiSound("click.wav");
    ResetScroll();
    // Clear before switching tabs, or the placed items would stay marked in use on a page that is
    // no longer shown.
    ClearAll(true);
    if (!manager) return;
    manager->SelectTab(m_spec.toggleTab, 0);
    if (CUIMgr* ui = CompositionUi(manager)) ui->OpenWindow(CCompositionWindowMgr::kWindowId, 0);
}

bool CCompositionBase::OnLButtonUp() {
    if (childDialog) return childDialog->OnLButtonUp();
    if (IsGaugeRunning()) return false;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        const int index = int(i);
        if (control->OnLButtonUp()) {
            // The derived page sees the click first and can replace the common handling by
            // returning true.
            if (OnFamilyClick(index)) return true;
            int row = 0, column = 0;
            if (index == 1 || index == m_spec.cancel) {
                CloseByButton();
            } else if (index == 2 && m_spec.toggle == 2) {
                ToggleTab();
            } else if (index == m_spec.compose) {
                hud::PlayUiSound("click.wav");
                ComposePressed();
            } else if (index == m_spec.listBar) {
                if (CUIControlScrollBar* bar = ListBar()) listTop = bar->GetPos();
            } else if (m_spec.resultIcon >= 0 && index >= m_spec.resultIcon &&
                       (index - m_spec.resultIcon) % m_spec.resultStride == 0 &&
                       (index - m_spec.resultIcon) / m_spec.resultStride < m_spec.rows) {
                ShowRowCost((index - m_spec.resultIcon) / m_spec.resultStride);
            } else if (CellOf(index, row, column)) {
                // When the recipe is fixed, only cells in the selected recipe's row may give up an
                // item.
                if (!m_spec.fixesRecipe || (selectedRecipe && RowRecipe(row) == selectedRecipe)) RemoveHoveredItem();
            }
            return true;
        }
        // This is the drop of a carried item onto a control, as opposed to a click on it.
        if (control->OnLButtonRelease()) {
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
            if (!item) return true;
            if (item->inven == 0) {
                mouse->Clear();
                return true;
            }
            // A refused item stays carried. After a successful placement the hand is emptied and
            // the cost follows the new contents.
            if (PlaceItem(index, item)) {
                petsvc::DropCarried();
                RecomputeCost();
            }
            return true;
        }
    }
    return false;
}

// ---- Placing ----

bool CCompositionBase::CanPlaceItem(int column, int row, NuvorItem* item) {
    const CombinationEntry* recipe = RowRecipe(row);
    if (m_spec.fixesRecipe) {
        if (!selectedRecipe) {
            if (!recipe) return false;
            // The first item decides the recipe before the remaining checks are done, because
            // SlotOf gives no slot until a recipe is selected. If a later check refuses the item,
            // PlaceItem undoes the choice through ReleaseRecipeIfEmpty.
            selectedRecipe = recipe;
            selectedRow = listTop + row;
        }
        if (recipe != selectedRecipe) {
            PostChat(kCompoTextOtherRecipe, 6);
            return false;
        }
    } else if (!recipe) {
        return false;
    }
    // An occupied cell refuses without a message; the item in it must be taken out first.
    if (Slot(SlotOf(row, column))) return false;
    if (hud::ContentOn(154) && item->GetAttribute(IAT_TIMER_TYPE) > 0) {
        PostChat(TimerRefusalText(), 6);
        return false;
    }
    // The special column does not depend on the recipe's materials. It takes an item of the page's
    // special kind whose level range admits the result.
    if (column == m_spec.specialColumn) {
        if (!CheckMaterialLevel(uint32_t(recipe->makeItem), item)) return false;
        if (item->GetAttribute(IAT_ITEM_TYPE) != m_spec.specialKind) {
            PostChat(kCompoTextWrongSpecial, 6);
            return false;
        }
        return true;
    }
    return ColumnFits(column, *recipe, item);
}

// Charm columns accept by entity type, so any charm fits, while the two material columns need
// exactly the item type named in the recipe. Other columns accept nothing here.
bool CCompositionBase::ColumnFits(int column, const CombinationEntry& recipe, NuvorItem* item) {
    if (column == m_spec.charmColumns[0] || column == m_spec.charmColumns[1])
        return uint32_t(item->GetItemEntityType()) == kCharmEntity;
    if (column == kColumnA) return int(item->GetId().type) == recipe.material1;
    if (column == kColumnB) return int(item->GetId().type) == recipe.material2;
    return false;
}

bool CCompositionBase::PlaceItem(int control, NuvorItem* item) {
    int row = 0, column = 0;
    if (!item || !CellOf(control, row, column)) return false;
    if (!CanPlaceItem(column, row, item)) {
        if (m_spec.fixesRecipe) ReleaseRecipeIfEmpty();
        return false;
    }
    const int slot = SlotOf(row, column);
    // An item already in use cannot be placed again, which keeps one item out of two slots.
    if (item->inUse || slot < 0 || size_t(slot) >= slots.size()) return false;
    PlayItemSound(item, m_spec.pickupFallback);
    // The mark and the stored id belong together. Code that empties a slot must also clear the
    // mark, or the item stays locked.
    item->inUse = true;
    slots[size_t(slot)] = item->GetId();
    return true;
}

// Works on hoveredSlot, so a mouse move over the cell has to come before the click that removes
// the item.
void CCompositionBase::RemoveHoveredItem() {
    NuvorItem* item = Slot(hoveredSlot);
    if (!item) return;
    PlayItemSound(item, false);
    item->inUse = false;
    // Slot found an item, so hoveredSlot is known to be a valid index here.
    slots[size_t(hoveredSlot)] = NuvorID2();
    hoveredItem = nullptr;
    hoveredRecipe = nullptr;
    hoveredSlot = -1;
    // Release the recipe only after the slot is emptied, otherwise the item just removed would
    // still count.
    if (m_spec.fixesRecipe) ReleaseRecipeIfEmpty();
    RecomputeCost();
}

// Rebuilds the cost from what is placed. Without a recipe list nothing can be priced, so the page
// is cleared.
void CCompositionBase::RecomputeCost() {
    cost = 0;
    const CombinationList* list = RecipeList();
    if (!list) {
        ClearAll(true);
        return;
    }
    if (m_spec.fixesRecipe) {
        NuvorItem* a = Slot(kColumnA);
        NuvorItem* b = Slot(kColumnB);
        // With one material missing the cost stays 0; with both, the first recipe that uses
        // exactly this pair, in this order, sets it.
        if (!a || !b) return;
        for (const CombinationEntry* entry : *list)
            if (entry->material1 == int(a->GetId().type) && entry->material2 == int(b->GetId().type)) {
                cost = entry->cost;
                return;
            }
        return;
    }
    // Here the visible rows add up: matching rows that cost 1000 and 2500 give 3500. A row with an
    // empty cell or the wrong material adds nothing.
    for (int row = 0; row < RowCount(); ++row) {
        const CombinationEntry* recipe = RowRecipe(row);
        NuvorItem* a = Slot(SlotOf(row, kColumnA));
        NuvorItem* b = Slot(SlotOf(row, kColumnB));
        if (recipe && a && b && recipe->material1 == int(a->GetId().type) && recipe->material2 == int(b->GetId().type))
            cost += recipe->cost;
    }
}

// Shows the price of one row on request. This replaces the displayed cost only for now, since
// Compose calculates it again before checking the money.
void CCompositionBase::ShowRowCost(int row) {
    hud::PlayUiSound("click.wav");
    if (!RecipeList()) {
        ClearAll(true);
        return;
    }
    const CombinationEntry* recipe = RowRecipe(row);
    cost = recipe ? recipe->cost : 0;
}

// ---- The request ----

bool CCompositionBase::IsOverOptionLimit() {
    if (m_spec.fixesRecipe) {
        NuvorItem* a = Slot(kColumnA);
        NuvorItem* b = Slot(kColumnB);
        if (!a || !b) return false;
        int n = CompositionOptionCount(a) + CompositionOptionCount(b);
        for (int charm : m_spec.charmColumns)
            if (charm >= 0) n += CompositionOptionCount(Slot(charm));
        // Only a total above the limit counts. With a limit of 10, materials with 5 and 4 options
        // and a charm with 1 still pass; one more option brings up the warning.
        return n > optionLimit;
    }
    // Pages with independent rows test each pair alone, without adding rows together or counting
    // charms.
    for (int row = 0; row < RowCount(); ++row) {
        NuvorItem* a = Slot(row * m_spec.columns + kColumnA);
        NuvorItem* b = Slot(row * m_spec.columns + kColumnB);
        if (a && b && CompositionOptionCount(a) + CompositionOptionCount(b) > optionLimit) return true;
    }
    return false;
}

// Both refusals clear the page, so the placed items are released and the player starts again.
bool CCompositionBase::CheckBeforeCompose() {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    if (itemSlots && itemSlots->IsRequestPending()) {
        PostChat(kCompoTextBusy, 6);
        ClearAll(true);
        return false;
    }
    if (!Slot(kColumnA) || !Slot(kColumnB)) {
        ClearAll(true);
        return false;
    }
    return true;
}

void CCompositionBase::ComposePressed() {
    if (Pending() || !HasAnyItem()) return;
    if (m_spec.fixesRecipe && !selectedRecipe) return;
    if (!CheckBeforeCompose()) return;
    // Remembered now because ApplyResult empties the special slot before FailureText asks whether
    // one was used.
    if (m_spec.fixesRecipe) specialPlaced = m_spec.specialColumn >= 0 && Slot(m_spec.specialColumn);
    // Over the limit, nothing is sent yet; the player's confirmation leads to Compose from Update.
    if (IsOverOptionLimit()) ShowOptionLimitWarning();
    else Compose();
}

void CCompositionBase::Compose() {
    // Checked here and not on the button press, because the player may have changed state while
    // the warning was open.
    if (!IsComposeState()) {
        PostChat(kCompoTextState, 6);
        return;
    }
    // The displayed cost may come from ShowRowCost, so the money test needs a fresh one. Having
    // exactly the cost is enough.
    RecomputeCost();
    if (PlayerMoney() < cost) {
        PostChat(kCompoTextMoney, 6);
        return;
    }
    if (!Pending() && SendCompositionRequest()) {
        // The gauge and the progress window start only for a request that was really sent; Update
        // applies nothing through them before the gauge has run.
        if (manager) manager->StartGauge();
        if (CUIEffect_SF* progress = CompositionProgress(manager)) progress->Activate();
    }
    hud::PlayUiSound("ing.wav");
}

bool CCompositionBase::SendCompositionRequest() {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    if (!g_pPlayerEntity || !itemSlots || Pending()) return false;
    if (itemSlots->IsRequestPending()) {
        PostChat(kCompoTextBusy, 6);
        ClearAll(true);
        return false;
    }
    const bool ex = hud::ContentOn(121);
    if (const int sent = SendRequest(ex); sent != 0) {
        // SendRequest returns 0 for a sent request. kNotBuilt leaves the items placed so the
        // player can correct them; another failure clears the page.
        if (sent != kNotBuilt) ClearAll(true);
        return false;
    }
    // The same content switch chose the request format above, so the awaited opcode matches what
    // was sent.
    const uint32_t opcode = ex ? m_spec.opcodeEx : m_spec.opcode;
    craft::AwaitAnswer(*itemSlots, opcode, m_spec.interaction);
    // Records that the slot manager's wait belongs to this page, which lets ClearAll end it.
    m_setBusy = true;
    Pending() = true;
    return true;
}

// ---- The answer ----

void CCompositionBase::OnResult(const uint8_t* record, size_t size) {
    // A record that is too short is ignored and the page keeps waiting; a longer one is cut to
    // answerSize. Reading byte 1 below requires a spec size of at least 2.
    if (!record || size < m_spec.answerSize) return;
    answer.assign(record, record + m_spec.answerSize);
    answerWasEx = false;
    Answered() = true;
    if (CUIEffect_SF* progress = CompositionProgress(manager)) progress->Start(record[1] != 0);
}

void CCompositionBase::OnResultEx(const uint8_t* record, size_t size) {
    if (!record || size < m_spec.answerExSize) return;
    answerEx.assign(record, record + m_spec.answerExSize);
    // Selects which of the two buffers and layouts the readers below use, so it must change
    // together with the stored bytes.
    answerWasEx = true;
    Answered() = true;
    if (CUIEffect_SF* progress = CompositionProgress(manager)) progress->Start(record[1] != 0);
}

// No answer is applied here: the items are released and not consumed.
void CCompositionBase::OnResultFailed() { ClearAll(true); }

bool CCompositionBase::AnswerSuccess() const {
    const std::vector<uint8_t>& stored = answerWasEx ? answerEx : answer;
    return stored.size() > 1 && stored[1] != 0;
}

// Nonzero means the materials survive. The extended answer holds this in the four bytes from
// offset 2, hence the minimum size of 6; the plain one has a single byte at offset 2. An answer
// that is too short reads as not kept.
uint32_t CCompositionBase::MaterialsKept() const {
    if (answerWasEx) return answerEx.size() >= 6 ? composition::U32At(answerEx.data() + 2) : 0;
    return answer.size() > 2 ? answer[2] : 0;
}

bool CCompositionBase::ResultRecord(int i, QR_ITEM& out) const {
    if (i != 0) return false;
    // The item record follows the kept field, so it starts at 2 + 4 = 6 in the extended answer and
    // at 2 + 1 = 3 in the plain one.
    return answerWasEx ? composition::ReadRecord(answerEx, 6, out) : composition::ReadRecord(answer, 3, out);
}

// The special item and the charms are spent even when the materials survive.
bool CCompositionBase::ConsumedWhenKept(int column) const {
    return column == m_spec.specialColumn || column == m_spec.charmColumns[0] || column == m_spec.charmColumns[1];
}

// Chooses the chat text for a failure. With content 121 on, kept materials are put down to the
// special item first and then to either of two skill effects. Zero means no text fits, and
// ApplyResult then prints an empty line.
int CCompositionBase::FailureText() const {
    const uint32_t kept = MaterialsKept();
    if (!hud::ContentOn(121)) return kept ? 612 : 601;
    if (!kept) return 601;
    if (specialPlaced) return 612;
    CPlayer* player = g_pPlayerEntity;
    if (player && (player->GetSkillSlots().IsAffected(36916) || player->GetSkillSlots().IsAffected(41148))) return 614;
    return 0;
}

void CCompositionBase::ApplyResult() {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    const uint32_t kept = MaterialsKept();
    for (size_t s = 0; s < slots.size(); ++s) {
        NuvorItem* item = Slot(int(s));
        // The column is the slot index modulo the column count: with 4 columns, slot 9 is column
        // 1. Materials skipped here keep their marks until the ClearAll at the end releases them.
        if (!item || (kept != 0 && !ConsumedWhenKept(int(s) % m_spec.columns))) continue;
        item->inUse = false;
        // The slot is emptied before the item is deleted, so no slot refers to a deleted item.
        slots[s] = NuvorID2();
        if (itemSlots) itemSlots->DeleteSlotItem(item, __LINE__, __FILE__, "Composition");
    }
    CUIEffectMgr* effects = CUIEffectMgr::GetInstance();
    GameClientManagerClass* game = GameClientManagerClass::GetInstance();
    if (AnswerSuccess()) {
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        for (int i = 0; i < m_spec.resultRecords; ++i) {
            QR_ITEM record;
            if (!ResultRecord(i, record)) continue;
            NuvorItem* made = items && g_pPlayerEntity ? items->CreateAndAddItem(record, g_pPlayerEntity, false) : nullptr;
            // One item that could not be created is reported and does not stop the remaining
            // records.
            if (!made) {
                PostChat(kCompoTextNotMade, 12);
                continue;
            }
            hud::PlayUiSound("suces.wav");
            PostChat(kCompoTextMade, 12);
            if (effects) {
                effects->AddEffect(CUIEffectMgr::kSuccess);
                effects->SetEffectTime(2.0f);
            }
            if (game) game->PlaySystemVoice("SystemVoice\\sys_voice22.wav");
            PlayItemSound(made, false);
        }
    } else {
        hud::PlayUiSound("fail.wav");
        const int text = FailureText();
        hud::ChatLine(text ? hud::GameText(text) : "", 12);
        if (effects) {
            effects->AddEffect(CUIEffectMgr::kFailure);
            effects->SetEffectTime(2.0f);
        }
        if (game) game->PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    }
    if (itemSlots) itemSlots->UpdateWeight();
    // Releases any kept materials and clears Pending and Answered, so the same answer cannot be
    // applied twice. The scroll position stays, letting the player go on with the same recipe.
    ClearAll(false);
}

void CCompositionBase::ClearAll(bool resetScroll) {
    // Without a player nothing is reset at all, neither the flags nor the slots.
    if (!g_pPlayerEntity) return;
    Pending() = false;
    Answered() = false;
    hoveredItem = nullptr;
    hoveredRecipe = nullptr;
    hoveredSlot = -1;
    hoveredColumn = 0;
    hoveredResult = false;
    costHover = false;
    selectedRecipe = nullptr;
    selectedRow = -1;
    std::fill(answer.begin(), answer.end(), 0);
    std::fill(answerEx.begin(), answerEx.end(), 0);
    answerWasEx = false;
    cost = 0;
    if (manager) manager->DestroyGauge();
    if (resetScroll) ResetScroll();
    for (size_t s = 0; s < slots.size(); ++s) {
        // The item must be looked up before its id is overwritten, or its mark could no longer be
        // cleared.
        if (NuvorItem* item = Slot(int(s))) {
            PlayItemSound(item, false);
            item->inUse = false;
        }
        slots[s] = NuvorID2();
    }
    // Only a request this page sent: another window's pending request is not ours to end.
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    // Either opcode counts, because the content switch decided between them when the request was
    // sent.
    if (m_setBusy && itemSlots && itemSlots->IsRequestPending() &&
        (itemSlots->request.opcode == m_spec.opcode || itemSlots->request.opcode == m_spec.opcodeEx))
        itemSlots->ClearPendingRequest();
    m_setBusy = false;
    CloseChildDialog();
}

// ---- Frames ----

void CCompositionBase::Update(float seconds) {
    m_frame = seconds;
    if (childDialog) {
        childDialog->Update(seconds);
        // Result 1 closes the dialog and continues with the composition; result 2 only closes it
        // and leaves the items placed.
        if (childDialog && childDialog->result == 1) {
            CloseChildDialog();
            Compose();
        } else if (childDialog && childDialog->result == 2) {
            CloseChildDialog();
        }
    }
    CUIGauge* gauge = manager ? manager->GetGauge() : nullptr;
    // No gauge means no composition is running.
    if (!gauge) return;
    gauge->Update(seconds);
    CUIEffect_SF* progress = CompositionProgress(manager);
    const bool done = gauge->elapsed >= gauge->total;
    // With the progress window active, both its animation and the gauge must finish. If the answer
    // is still missing then, the window is closed and, while it stays inactive, later frames use
    // the branch below.
    if (progress && progress->IsActive()) {
        if (!progress->IsFinished()) {
            progress->Update(seconds);
            return;
        }
        if (!done) return;
        progress->Deactivate();
        // ApplyResult reaches ClearAll, which destroys the gauge, so the local gauge pointer must
        // not be used after this call.
        if (Answered()) ApplyResult();
    } else if (done && Answered()) {
        // Without window 239 the answer still applies once the gauge has run.
        ApplyResult();
    }
}

void CCompositionBase::DrawResultIcon(int row, const CombinationEntry* recipe) {
    // A negative resultIcon means the layout has no result icons.
    if (!recipe || m_spec.resultIcon < 0) return;
    craft::DrawIconAt(craft::IconOfType(uint32_t(recipe->makeItem)), GetControl(m_spec.resultIcon + row * m_spec.resultStride));
}

void CCompositionBase::Show() {
    ShowImagesAndControls();
    for (int row = 0; row < m_spec.rows; ++row) {
        DrawResultIcon(row, RowRecipe(row));
        for (int column = 0; column < m_spec.columns; ++column) {
            if (column == m_spec.specialColumn && !hud::ContentOn(84)) continue;
            if (NuvorItem* item = Slot(SlotOf(row, column)))
                petsvc::DrawSlotItem(item, GetControl(m_spec.firstCell + row * m_spec.rowStride + column), false);
        }
    }
    ShowFamily();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (items) {
        // The first match wins: result icon, placed item, the material a cell expects, then the
        // charm hint. hoveredItem serves only as a flag and the item is looked up again, so an
        // item that vanished since the last mouse move is not touched.
        if (hoveredResult && hoveredRecipe)
            items->ShowItemTypeInfo(uint32_t(hoveredRecipe->makeItem), false, uint32_t(hoveredRecipe->material1),
                                    uint32_t(hoveredRecipe->material2), Slot(m_spec.charmColumns[0]), nullptr, 0, 0);
        else if (NuvorItem* hovered = hoveredItem ? Slot(hoveredSlot) : nullptr)
            items->ShowItemInfo(hovered, false, false, false, false, 0, 0);
        else if (hoveredRecipe && (hoveredColumn == kColumnA || hoveredColumn == kColumnB))
            items->ShowItemTypeInfo(uint32_t(hoveredColumn == kColumnA ? hoveredRecipe->material1 : hoveredRecipe->material2),
                                    false, 0, 0, nullptr, nullptr, 0, 0);
        else if (hoveredRecipe && (hoveredColumn == m_spec.charmColumns[0] || hoveredColumn == m_spec.charmColumns[1]))
            items->ShowTextInfoBox(hud::GameText(3447));
    }
    if (m_spec.costBox >= 0) {
        std::string text;
        FontClass::FormatNumber(text, cost);
        craft::SetBoxText(*this, m_spec.costBox, text);
    }
    if (costHover && manager) manager->ShowCostTooltip(cost);
    CUIEffect_SF* progress = CompositionProgress(manager);
    // The progress window and then the dialog are drawn last, which puts them over the page.
    if (progress && progress->IsActive()) progress->Show();
    if (childDialog) childDialog->Show();
}

void CCompositionBase::Deactivate() {
    m_active = false;
    if (CUIEffect_SF* progress = CompositionProgress(manager); progress && progress->IsActive()) progress->Deactivate();
    // An answer that has already arrived is applied at once, without waiting for the gauge, so
    // closing the page does not lose the result.
    if (Answered()) ApplyResult();
    // While an answer is still due, the slots are kept for it. After ApplyResult, Pending is
    // normally false, and this call also resets the scroll position.
    if (!Pending()) ClearAll(true);
}
