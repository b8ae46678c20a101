// Tabs 3, 4 (set-item armor compositions), 10 (armor upgrade) and 5 (potions).
#include "Interface3/Composition/CompositionWindows.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "item/ClientSetItemScript.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"

namespace {

// Text ids: the first is posted when a row is half filled or no row can be sent, the second when
// the special column is filled for some complete rows but not for others.
constexpr int kSetTextMissing = 603, kSetTextSpecial = 613;
constexpr int kSetRows = 5;

// Cell controls run 15 + 3 * row + column, so row 4, column 2 is control 29, right below the
// compose button at 30. partner is the tab that control 2 switches to.
CompositionPageSpec ArmorSpec(const char* layout, int tab, int partner, int specialKind) {
    CompositionPageSpec s;
    s.layout = layout;
    s.tab = tab;
    s.rows = kSetRows, s.columns = 3, s.firstCell = 15, s.rowStride = 3, s.compose = 30, s.cancel = 31;
    s.toggle = 2, s.toggleTab = partner, s.listBar = 32, s.resultIcon = 33, s.costBox = 38;
    s.specialColumn = 2, s.specialKind = specialKind, s.interaction = 6;
    s.opcode = CCompositionArmorFamily::kOpcode;
    s.opcodeEx = CCompositionArmorFamily::kOpcodeEx;
    s.answerSize = CCompositionArmorFamily::kAnswerSize;
    s.answerExSize = CCompositionArmorFamily::kAnswerExSize;
    s.resultRecords = kSetRows;
    // Every row has its own recipe within the selected set, so the first drop must not fix one for
    // the others.
    s.fixesRecipe = false;
    return s;
}

// toggle stays at -1 because control 2 is the first grid cell on this page, and resultRecords
// stays at 1 because a request carries a single row.
CompositionPageSpec ArmorUpgradeSpec() {
    CompositionPageSpec s;
    s.layout = "Collate_A_D.ui";
    s.tab = 10;
    s.rows = kSetRows, s.columns = 3, s.firstCell = 14, s.rowStride = 3, s.compose = 29, s.cancel = 30;
    s.listBar = 32, s.resultIcon = 33, s.costBox = 38, s.specialColumn = 2, s.specialKind = 92, s.interaction = 6;
    s.opcode = CCompositionUpgradeFamily::kOpcode;
    s.opcodeEx = CCompositionUpgradeFamily::kOpcodeEx;
    // Both answers share one size and layout, which lets ResultRecord and MaterialsKept use the
    // same offsets for either.
    s.answerSize = s.answerExSize = CCompositionUpgradeFamily::kAnswerSize;
    s.fixesRecipe = false;
    return s;
}

CompositionPageSpec PotionSpec() {
    CompositionPageSpec s;
    s.layout = "Collate_P.ui";
    s.tab = 5;
    // The stride is 3 for two columns because the third control of a row is its result icon: row 0
    // uses cells 5 and 6 with icon 7, row 4 uses 17 and 18 with icon 19.
    s.rows = kSetRows, s.columns = 2, s.firstCell = 5, s.rowStride = 3, s.compose = 20, s.cancel = 21;
    s.listBar = 22, s.resultIcon = 7, s.resultStride = 3, s.interaction = 8;
    s.opcode = CCompositionPotion::kOpcode;
    s.opcodeEx = CCompositionPotion::kOpcodeEx;
    s.answerSize = CCompositionPotion::kAnswerSize;
    s.answerExSize = CCompositionPotion::kAnswerExSize;
    s.resultRecords = CCompositionPotion::kRequestRows;
    s.fixesRecipe = false;
    return s;
}

}  // namespace

// ---- The set grid ----

CCompositionSetFamily::CCompositionSetFamily(CCompositionWindowMgr* owner, const CompositionPageSpec& spec, int category)
    : CCompositionBase(owner, spec), m_category(category) {}

// Null without a manager or set script, so callers test it before use. The list depends on
// secondList, and an entry index means nothing once that flag changes.
const std::vector<const CItemSetInfo*>* CCompositionSetFamily::GridList() const {
    const CClientSetItemScript* sets = manager ? manager->GetSetScript() : nullptr;
    return sets ? sets->GetSetsOfCategoryByRecipe(m_category, secondList) : nullptr;
}

// A selectedGroup of 0 stands for no selection and gives no list, which leaves the rows without
// recipes.
const CombinationList* CCompositionSetFamily::RecipeList() const {
    const CItemCombinationTable* table = manager ? manager->GetCombinationTable() : nullptr;
    return table && selectedGroup ? table->GetBySet(selectedGroup) : nullptr;
}

const CombinationEntry* CCompositionSetFamily::RowRecipe(int row) const { return GetRecipe(row); }

// A bad index or a null entry leaves the old selection as it was; a caller that wants it gone must
// reset it first.
void CCompositionSetFamily::SelectEntry(int index) {
    const auto* list = GridList();
    if (!list || index < 0 || size_t(index) >= list->size() || !(*list)[size_t(index)]) return;
    selectedEntry = index;
    selectedGroup = (*list)[size_t(index)]->id;
}

void CCompositionSetFamily::SelectRecipeList(int flag) {
    // The flag goes first because GridList reads it. The selection is reset by hand since
    // SelectEntry(0) changes nothing when the new list is empty.
    secondList = flag != 0;
    selectedEntry = -1;
    selectedGroup = 0;
    gridTop = 0;
    const auto* list = GridList();
    // The grid shows six sets to a row, and the + 1 covers a partly filled last row: 13 sets give
    // 13 / 6 + 1 = 3. A missing list gives 1.
    if (CUIControlScrollBar* bar = ListBar()) bar->SetRange(0, list ? int(list->size()) / 6 + 1 : 1, 2, 0);
    SelectEntry(0);
}

// gridTop is the page's copy of the bar position, and drawing and hit tests read only the copy, so
// the two are reset together.
void CCompositionSetFamily::ResetScroll() {
    gridTop = 0;
    if (CUIControlScrollBar* bar = ListBar()) bar->SetPos(0);
}

// Scrolls only while the cursor is inside the rectangle from the first to the last grid cell and
// no gauge runs. The result is false even after a scroll, so it does not tell the caller whether
// the wheel was used.
bool CCompositionSetFamily::OnMouseWheel(int delta) {
    CUIControlScrollBar* bar = ListBar();
    CUIControlBase* first = GetControl(m_gridFirst);
    CUIControlBase* last = GetControl(m_gridFirst + kGridCells - 1);
    if (!m_wheel || !bar || !first || !last || (delta != 1 && delta != -1) || IsGaugeRunning()) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    if (x < first->GetX() || y < first->GetY() || x >= last->GetX() + last->GetWidth() || y >= last->GetY() + last->GetHeight())
        return false;
    bar->OnMouseWheel(delta);
    // The bar decides how far a wheel step moves and where it stops; the grid just takes over its
    // position.
    gridTop = bar->GetPos();
    return false;
}

void CCompositionSetFamily::OnFamilyPress(int control) {
    if (control == Spec().listBar)
        if (CUIControlScrollBar* bar = ListBar()) gridTop = bar->GetPos();
}

void CCompositionSetFamily::OnFamilyHover(int control) {
    // Cleared on each call, so the name box goes away once the cursor leaves the grid or rests on
    // an empty cell.
    hoveredEntry = -1;
    if (control < m_gridFirst || control >= m_gridFirst + kGridCells) return;
    const auto* list = GridList();
    // Cell to list index: with gridTop 2, the third cell is entry 6 * 2 + 2 = 14.
    const int entry = 6 * gridTop + control - m_gridFirst;
    if (list && size_t(entry) < list->size()) hoveredEntry = entry;
}

bool CCompositionSetFamily::OnFamilyClick(int control) {
    if (control == Spec().listBar) {
        if (CUIControlScrollBar* bar = ListBar()) gridTop = bar->GetPos();
        // The bar moves the grid of sets here, not the recipe rows, so the row offset is held at
        // zero.
        listTop = 0;
        return true;
    }
    // The toggle test is needed because on a page without a partner tab control 2 can be a grid
    // cell, and its click has to reach the selection code below.
    if (control == 2 && Spec().toggle == 2) {
        hud::PlayUiSound("click.wav");
        ResetScroll();
        ClearAll(true);
        if (manager) {
            // The current list choice goes along as 1 or 0, so the partner tab is selected with
            // the same flag.
            manager->SelectTab(Spec().toggleTab, secondList ? 1 : 0);
            if (CUIMgr* ui = manager->GetManager()) ui->OpenWindow(CCompositionWindowMgr::kWindowId, 0);
        }
        return true;
    }
    if (control < m_gridFirst || control >= m_gridFirst + kGridCells) return false;
    const auto* list = GridList();
    const int entry = 6 * gridTop + control - m_gridFirst;
    // A click on an empty cell or on the set already selected counts as handled but keeps the
    // placed items.
    if (!list || size_t(entry) >= list->size() || entry == selectedEntry) return true;
    // Placed items belong to recipes of the old set, so they are removed before the selection
    // changes, and the cost is worked out afterwards for the new one.
    ClearAll(false);
    SelectEntry(entry);
    RecomputeCost();
    return true;
}

void CCompositionSetFamily::ShowFamily() {
    const auto* list = GridList();
    const CClientSetItemScript* sets = manager ? manager->GetSetScript() : nullptr;
    for (int k = 0; list && sets && k < kGridCells; ++k) {
        const size_t entry = size_t(6 * gridTop + k);
        if (entry >= list->size() || !(*list)[entry]) break;
        craft::DrawIconAt(CUITextureMgr::TextureOfHandle(sets->GetSetIconKey(uint32_t((*list)[entry]->id))),
                          GetControl(m_gridFirst + k));
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // hoveredEntry was set by an earlier hover and the list may have changed since, so it is
    // checked against the current size again.
    if (items && list && hoveredEntry >= 0 && size_t(hoveredEntry) < list->size())
        items->ShowTextInfoBox((*list)[size_t(hoveredEntry)]->name);
}

// ---- Armor ----

bool CCompositionArmorFamily::CheckSpecialColumn() {
    // The special column is all or nothing among complete rows. With rows 0 and 1 complete and a
    // special item only in row 0, row 1 fails the check and the press stops. A special item in an
    // incomplete row also counts as present.
    bool anySpecial = false;
    for (int row = 0; row < kSetRows; ++row) anySpecial = anySpecial || Slot(SlotOf(row, 2));
    if (anySpecial)
        for (int row = 0; row < kSetRows; ++row)
            if (Slot(SlotOf(row, kColumnA)) && Slot(SlotOf(row, kColumnB)) && !Slot(SlotOf(row, 2))) {
                hud::ChatLine(hud::GameText(kSetTextSpecial), 12);
                return false;
            }
    // Written only when the check passes; a refused press leaves the previous value.
    specialPlaced = anySpecial;
    return true;
}

// With content 84 off the special column is not checked, and SendRequest leaves it out of the rows
// under the same condition.
bool CCompositionArmorFamily::CheckBeforeCompose() { return !hud::ContentOn(84) || CheckSpecialColumn(); }

void CCompositionArmorFamily::Compose() {
    // An earlier gauge is removed before the common compose step runs.
    if (manager) manager->DestroyGauge();
    CCompositionBase::Compose();
}

// Packs all complete rows into one request. Rows without materials are skipped, so filled rows 0
// and 3 become entries 0 and 1. A single half-filled row, or one without a recipe, cancels the
// whole request and clears the page.
int CCompositionArmorFamily::SendRequest(bool ex) {
    std::vector<CompositionRow> rows;
    for (int row = 0; row < kSetRows; ++row) {
        NuvorItem* a = Slot(SlotOf(row, kColumnA));
        NuvorItem* b = Slot(SlotOf(row, kColumnB));
        if (!a && !b) continue;
        const CombinationEntry* recipe = RowRecipe(row);
        if (!a || !b || !recipe) {
            ClearAll(true);
            hud::ChatLine(hud::GameText(kSetTextMissing), 12);
            return kNotBuilt;
        }
        rows.push_back({uint32_t(recipe->makeItem), a, b, hud::ContentOn(84) ? Slot(SlotOf(row, 2)) : nullptr});
    }
    if (!rows.empty()) return SendMultiComposition(ex, manager ? manager->npcKey : EntityKey(), rows);
    ClearAll(true);
    hud::ChatLine(hud::GameText(kSetTextMissing), 12);
    return kNotBuilt;
}

bool CCompositionArmorFamily::ResultRecord(int i, QR_ITEM& out) const {
    if (i < 0 || i >= kSetRows) return false;
    // The two answers differ in header length: records start at byte 6 in the ex answer and at
    // byte 3 in the plain one. A record without type and id reads as no result.
    return answerWasEx ? composition::ReadRecord(answerEx, 6 + size_t(i) * QR_ITEM::kSize, out)
                       : composition::ReadRecord(answer, 3 + size_t(i) * QR_ITEM::kSize, out);
}

CCompositionArmorRare::CCompositionArmorRare(CCompositionWindowMgr* owner)
    : CCompositionArmorFamily(owner, ArmorSpec("Collate_S_R.ui", 3, 4, 89), 3) {}

CCompositionArmorUnique::CCompositionArmorUnique(CCompositionWindowMgr* owner)
    : CCompositionArmorFamily(owner, ArmorSpec("Collate_S_U.ui", 4, 3, 90), 4) {
    // Turns off only wheel scrolling over the grid; pressing or clicking the bar still moves it.
    m_wheel = false;
}

// ---- Armor upgrade ----

CCompositionArmorUpgrade::CCompositionArmorUpgrade(CCompositionWindowMgr* owner)
    : CCompositionSetFamily(owner, ArmorUpgradeSpec(), 11) {
    m_gridFirst = 2;
    m_wheel = false;
}

// Same lookup by selected set as the other grid pages, but in the upgrade table, so the recipes of
// the two kinds never mix.
const CombinationList* CCompositionArmorUpgrade::RecipeList() const {
    const CItemUpgradeTable* table = manager ? manager->GetUpgradeTable() : nullptr;
    return table && selectedGroup ? table->GetBySet(selectedGroup) : nullptr;
}

// Column A needs the exact item type, while column B takes an item of the right entity type. Any
// other column is refused here with a message.
bool CCompositionArmorUpgrade::ColumnFits(int column, const CombinationEntry& recipe, NuvorItem* item) {
    const bool fits = column == kColumnA ? int(item->GetId().type) == recipe.material1
                                         : column == kColumnB && item->GetItemEntityType() == recipe.material2;
    if (!fits) hud::ChatLine(hud::GameText(3517), 6);
    return fits;
}

bool CCompositionArmorUpgrade::CheckBeforeCompose() {
    // The two negations turn pointers into empty flags, so the test is true when exactly one of
    // the two cells is filled.
    for (int row = 0; row < kSetRows; ++row)
        if (!Slot(SlotOf(row, kColumnA)) != !Slot(SlotOf(row, kColumnB))) {
            hud::ChatLine(hud::GameText(kSetTextMissing), 6);
            return false;
        }
    specialPlaced = false;
    for (int row = 0; row < kSetRows; ++row) specialPlaced = specialPlaced || Slot(SlotOf(row, 2));
    return true;
}

int CCompositionArmorUpgrade::SendRequest(bool ex) {
    // The upgrade record names one row: the first complete one.
    for (int row = 0; row < kSetRows; ++row) {
        NuvorItem* a = Slot(SlotOf(row, kColumnA));
        NuvorItem* b = Slot(SlotOf(row, kColumnB));
        const CombinationEntry* recipe = RowRecipe(row);
        // An incomplete row is passed over instead of cancelling the request as on the armor
        // pages; kNotBuilt follows only when no row qualifies.
        if (!a || !b || !recipe) continue;
        return SendUpgradeComposition(ex, manager ? manager->npcKey.id : 0,
                                      {uint32_t(recipe->makeItem), a, b, Slot(SlotOf(row, 2))});
    }
    ClearAll(true);
    hud::ChatLine(hud::GameText(kSetTextMissing), 6);
    return kNotBuilt;
}

void CCompositionArmorUpgrade::RecomputeCost() {
    cost = 0;
    if (!RecipeList()) {
        ClearAll(true);
        return;
    }
    for (int row = 0; row < kSetRows; ++row) {
        const CombinationEntry* recipe = RowRecipe(row);
        NuvorItem* a = Slot(SlotOf(row, kColumnA));
        NuvorItem* b = Slot(SlotOf(row, kColumnB));
        // Items are matched the same way as in ColumnFits, so a row adds its cost only while both
        // materials still fit its recipe.
        if (recipe && a && b && recipe->material1 == int(a->GetId().type) && recipe->material2 == b->GetItemEntityType())
            cost += recipe->cost;
    }
}

uint32_t CCompositionArmorUpgrade::MaterialsKept() const {
    // The flag is byte 2 in both answers; a stored answer too short to hold it reads as 0.
    const std::vector<uint8_t>& stored = answerWasEx ? answerEx : answer;
    return stored.size() > 2 ? stored[2] : 0;
}

bool CCompositionArmorUpgrade::ResultRecord(int i, QR_ITEM& out) const {
    return i == 0 && composition::ReadRecord(answerWasEx ? answerEx : answer, 3, out);
}

// ---- Potions ----

CCompositionPotion::CCompositionPotion(CCompositionWindowMgr* owner) : CCompositionBase(owner, PotionSpec()) {
    // There are two slots for every list row, not just for the visible ones, so items keep their
    // place while the list scrolls.
    slots.assign(size_t(kListRows * 2), NuvorID2());
    const CombinationList* list = RecipeList();
    if (CUIControlScrollBar* bar = ListBar()) bar->SetRange(0, list ? int(list->size()) : 0, 5, 0);
}

// Tabs are identified by their control numbers, 2 to 4. A kind of 0 makes RecipeList return null.
int CCompositionPotion::GetPotionKind() const {
    switch (selectedTab) {
        case 2: return 24;
        case 3: return 25;
        case 4: return 27;
        default: return 0;
    }
}

const CombinationList* CCompositionPotion::RecipeList() const {
    const CItemCombinationTable* table = manager ? manager->GetCombinationTable() : nullptr;
    const int kind = GetPotionKind();
    return table && kind ? table->GetByKind(kind, 3) : nullptr;
}

int CCompositionPotion::SlotOf(int row, int column) const {
    // Slots follow the list, not the screen: with listTop 4, row 1 and column 1 is slot 2 * 5 + 1
    // = 11. A row past kListRows gives -1.
    const int listRow = listTop + row;
    if (column < 0 || column > 1 || listRow < 0 || listRow >= kListRows) return -1;
    return 2 * listRow + column;
}

bool CCompositionPotion::OnFamilyClick(int control) {
    if (control < 2 || control > 4) return false;
    hud::PlayUiSound("click.wav");
    selectedTab = control;
    const CombinationList* list = RecipeList();
    if (!list) return false;
    if (CUIControlScrollBar* bar = ListBar()) bar->SetRange(0, int(list->size()), 5, 0);
    listTop = 0;
    // Slots are indexed by list row, and the same row holds another recipe under the new tab, so
    // old items cannot stay.
    ClearAll(false);
    return true;
}

bool CCompositionPotion::CanPlaceItem(int column, int row, NuvorItem* item) {
    // Only full stacks are accepted: with a maximum of 50, a stack of 49 is refused and the
    // message is given the 50.
    const int maxStack = item->GetAttribute(IAT_MAX_STACK);
    if (item->GetAttribute(IAT_CUR_STACK) != maxStack) {
        if (manager) manager->ShowCompositionError(12, maxStack);
        return false;
    }
    // An occupied cell or a row beyond the slots is refused without a message.
    if (Slot(SlotOf(row, column)) || SlotOf(row, column) < 0) return false;
    const CombinationEntry* recipe = RowRecipe(row);
    const bool fits = RecipeList() && recipe &&
                      int(item->GetId().type) == (column == kColumnA ? recipe->material1 : recipe->material2);
    if (!fits && manager) manager->ShowCompositionError(13, 0);
    return fits;
}

// The limit applies to the options of both items of a pair together: with a limit of 12, 7 and 6
// make 13 and exceed it, while 6 and 6 pass. Rows scrolled out of view are checked too.
bool CCompositionPotion::IsOverOptionLimit() {
    for (int listRow = 0; listRow < kListRows; ++listRow) {
        NuvorItem* a = Slot(2 * listRow);
        NuvorItem* b = Slot(2 * listRow + 1);
        if (!a || !b) continue;
        int n = 0;
        for (int kind = 0; kind < kOptionKinds; ++kind) n += (a->GetOption(kind) != 0) + (b->GetOption(kind) != 0);
        if (n > optionLimit) return true;
    }
    return false;
}

void CCompositionPotion::Compose() {
    if (!IsComposeState()) {
        hud::ChatLine(hud::GameText(1652), 6);
        return;
    }
    bool rowsWhole = RecipeList() != nullptr;
    // A row is whole when both of its cells are filled or both are empty; one half-filled row
    // anywhere in the list clears the page and nothing is sent.
    for (int listRow = 0; listRow < kListRows; ++listRow) rowsWhole = rowsWhole && !Slot(2 * listRow) == !Slot(2 * listRow + 1);
    if (!rowsWhole) {
        ClearAll(false);
        return;
    }
    if (manager) manager->DestroyGauge();
    // The gauge and window 239 start only after the request went out, and an open request blocks a
    // second one.
    if (!Pending() && SendCompositionRequest()) {
        if (manager) manager->StartGauge();
        if (CUIMgr* ui = manager ? manager->GetManager() : nullptr)
            if (auto* progress = dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(CUIEffect_SF::kWindowId))) progress->Activate();
    }
    hud::PlayUiSound("ing.wav");
}

int CCompositionPotion::SendRequest(bool ex) {
    std::vector<CompositionRow> rows;
    for (int listRow = 0; listRow < kListRows; ++listRow) {
        NuvorItem* a = Slot(2 * listRow);
        NuvorItem* b = Slot(2 * listRow + 1);
        if (!a && !b) continue;
        // The loop runs over list rows, so the recipe is taken by list index; RowRecipe expects a
        // visible row.
        const CombinationEntry* recipe = GetRecipe(listRow);
        if (!a || !b || !recipe) {
            ClearAll(false);
            return kNotBuilt;
        }
        // The record holds ten entries: more rows are refused, never cut or written past its end.
        if (rows.size() >= size_t(kRequestRows)) {
            if (manager) manager->ShowCompositionError(5, 0);
            return kNotBuilt;
        }
        rows.push_back({uint32_t(recipe->makeItem), a, b, nullptr});
    }
    if (rows.empty()) return kNotBuilt;
    return SendPotionComposition(ex, manager ? manager->npcKey.id : 0, rows);
}

void CCompositionPotion::OnResult(const uint8_t* record, size_t size) {
    // A short record is dropped before the base stores it, so the later reads at fixed offsets see
    // a complete answer.
    if (!record || size < kAnswerSize) return;
    CCompositionBase::OnResult(record, size);
    // Tells ResultRecord to read the multi-row layout again after an earlier single answer.
    single = false;
    success = record[1] != 0;
}

void CCompositionPotion::OnResultEx(const uint8_t* record, size_t size) {
    if (!record || size < kAnswerExSize) return;
    CCompositionBase::OnResultEx(record, size);
    single = false;
    success = record[1] != 0;
}

void CCompositionPotion::OnSingleResult(const uint8_t* record, size_t size) {
    // The window never sends the request this answers: one arriving unasked is dropped.
    if (!record || size < kSingleSize || !Pending()) return;
    // The buffer keeps its length and must already hold kSingleSize bytes. Zeroing it first keeps
    // the tail of an earlier, longer answer from being read as records.
    std::fill(answer.begin(), answer.end(), 0);
    std::copy(record, record + kSingleSize, answer.begin());
    answerWasEx = false;
    single = true;
    Answered() = true;
    // The meaning is reversed here: byte 0 is zero on success, whereas the multi-row answers set
    // byte 1 to non-zero.
    success = record[0] == 0;
    if (CUIMgr* ui = manager ? manager->GetManager() : nullptr)
        if (auto* progress = dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(CUIEffect_SF::kWindowId))) progress->Start(success);
}

bool CCompositionPotion::ResultRecord(int i, QR_ITEM& out) const {
    if (single) return i == 0 && composition::ReadRecord(answer, 1, out);
    const bool ex = answerWasEx;
    const std::vector<uint8_t>& stored = ex ? answerEx : answer;
    // The count comes from the answer and is capped at the request's row limit, so a larger value
    // creates no extra items.
    const int count = std::min<int>(stored.size() > 2 ? stored[2] : 0, kRequestRows);
    if (i < 0 || i >= count) return false;
    // The ex answer has one more header byte, the one FailureText reads at index 3, so its records
    // start at 4 instead of 3.
    return composition::ReadRecord(stored, (ex ? 4 : 3) + size_t(i) * QR_ITEM::kSize, out);
}

int CCompositionPotion::FailureText() const {
    // Text 612 needs all of these: content 121 on, an ex answer, and a non-zero byte 3 in it. Any
    // other failure gets 601.
    return hud::ContentOn(121) && answerWasEx && answerEx.size() > 3 && answerEx[3] ? 612 : 601;
}
