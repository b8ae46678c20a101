// Tabs 1, 2, 6, 7 (weapon and shield compositions) and 8, 9 (weapon and shield upgrades).
#include "Interface3/Composition/CompositionWindows.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

namespace {

// Each pair is a button's control index and the item kind it selects: pressing control 7 looks for
// kind 9. The first pair is also the choice a new page starts with, since the constructor reads
// buttons[0].
constexpr CCompositionWeaponFamily::KindButton kRareKinds[] = {
    {3, 1}, {4, 3}, {5, 2}, {6, 4}, {7, 9}, {8, 10}, {9, 6}, {10, 11}, {11, 12}, {12, 8}, {13, 5}, {14, 7},
    {44, 234}, {45, 235}};
// Controls 3 to 14 carry the same kinds as on the rare page; only kinds 234 and 235 sit elsewhere,
// at 49 and 50 instead of 44 and 45.
constexpr CCompositionWeaponFamily::KindButton kUniqueKinds[] = {
    {3, 1}, {4, 3}, {5, 2}, {6, 4}, {7, 9}, {8, 10}, {9, 6}, {10, 11}, {11, 12}, {12, 8}, {13, 5}, {14, 7},
    {49, 234}, {50, 235}};
// The buttons here start one control lower, so an index can't be carried over from the other two
// tables: control 12 is kind 5 on this page and kind 8 on those.
constexpr CCompositionWeaponFamily::KindButton kAncientKinds[] = {
    {2, 1}, {3, 3}, {4, 2}, {5, 4}, {6, 9}, {7, 10}, {8, 6}, {9, 11}, {10, 12}, {11, 8}, {12, 5}, {13, 7},
    {38, 234}, {39, 235}};
constexpr int kShieldKind = 18;
constexpr int kTextSameCharm = 400008, kTextUpgradeMismatch = 3517, kTextUpgradeMissing = 603;

// Fills what the four weapon and shield pages share. The callers add the grid, the buttons and the
// special kind; fields they leave alone keep the defaults of CompositionPageSpec.
CompositionPageSpec WeaponSpec(const char* layout, int tab) {
    CompositionPageSpec s;
    s.layout = layout;
    s.tab = tab;
    s.interaction = 5;
    s.opcode = CCompositionWeaponFamily::kOpcode;
    s.opcodeEx = CCompositionWeaponFamily::kOpcodeEx;
    s.answerSize = CCompositionWeaponFamily::kAnswerSize;
    s.answerExSize = CCompositionWeaponFamily::kAnswerExSize;
    s.pickupFallback = true;
    return s;
}

// Four columns from control 15 with a stride of 4 leave 15 to 34 for five rows, right up to the
// compose button at 35. The toggle on control 2 names tab 2 as its partner, and tab 2 names this
// one in return.
CompositionPageSpec RareSpec() {
    CompositionPageSpec s = WeaponSpec("Collate_W_R.ui", 1);
    s.columns = 4, s.firstCell = 15, s.rowStride = 4, s.compose = 35, s.cancel = 36, s.toggle = 2, s.toggleTab = 2;
    s.listBar = 38, s.resultIcon = 39, s.costBox = 46, s.specialColumn = 3, s.charmColumns[0] = 2, s.specialKind = 89;
    return s;
}

// A second charm column at 3 pushes the special column to 4, so five rows take controls 15 to 39
// and compose moves to 40. CanPlaceItem of this page relies on the charms being in columns 2 and
// 3.
CompositionPageSpec UniqueSpec() {
    CompositionPageSpec s = WeaponSpec("Collate_W_U.ui", 2);
    s.columns = 5, s.firstCell = 15, s.rowStride = 5, s.compose = 40, s.cancel = 41, s.toggle = 2, s.toggleTab = 1;
    s.listBar = 43, s.resultIcon = 44, s.costBox = 51, s.specialColumn = 4, s.charmColumns[0] = 2, s.charmColumns[1] = 3;
    s.specialKind = 90;
    return s;
}

// The partner is the tab the toggle leads to; tabs 6 and 7 pass each other's number. No charm
// column is set, because column 2 already holds the special item.
CompositionPageSpec ShieldSpec(const char* layout, int tab, int partner, int specialKind) {
    CompositionPageSpec s = WeaponSpec(layout, tab);
    s.columns = 3, s.firstCell = 3, s.rowStride = 3, s.compose = 18, s.cancel = 19, s.toggle = 2, s.toggleTab = partner;
    s.listBar = 20, s.resultIcon = 21, s.costBox = 26, s.specialColumn = 2, s.specialKind = specialKind;
    return s;
}

// Five rows on tab 8 cover controls 14 to 28, while the single row on tab 9 uses 14 to 16; the
// buttons after the grid keep their indices in both. Only the cost box differs, 40 on tab 8 and 38
// on tab 9. Both kinds of answer have the same size here.
CompositionPageSpec UpgradeSpec(const char* layout, int tab, int rows, int specialKind) {
    CompositionPageSpec s;
    s.layout = layout;
    s.tab = tab;
    s.rows = rows, s.columns = 3, s.firstCell = 14, s.rowStride = 3, s.compose = 29, s.cancel = 30;
    s.listBar = 32, s.resultIcon = 33, s.costBox = tab == 8 ? 40 : 38, s.specialColumn = 2, s.specialKind = specialKind;
    s.interaction = 5;
    s.opcode = CCompositionUpgradeFamily::kOpcode;
    s.opcodeEx = CCompositionUpgradeFamily::kOpcodeEx;
    s.answerSize = s.answerExSize = CCompositionUpgradeFamily::kAnswerSize;
    s.pickupFallback = true;
    return s;
}

}  // namespace

// ---- Weapon and shield ----

CCompositionWeaponFamily::CCompositionWeaponFamily(CCompositionWindowMgr* owner, const CompositionPageSpec& spec,
                                                   int grade, const KindButton* buttons, int buttonCount, int fixedKind)
    : CCompositionBase(owner, spec), m_grade(grade), m_buttons(buttons), m_buttonCount(buttonCount), m_fixedKind(fixedKind) {
    // This has to come before the list is fetched, because GetWeaponKind finds the kind through
    // selectedKind.
    if (buttons) selectedKind = buttons[0].control;
    // During construction the virtual call stops at this class, so the list counted here comes
    // from the combination table even when an upgrade page is being built.
    const CombinationList* list = RecipeList();
    if (CUIControlScrollBar* bar = ListBar()) bar->SetRange(0, list ? int(list->size()) : 0, 5, 0);
}

// Pages without buttons always answer their fixed kind, 18 for shields. A selected control that
// matches no button gives 0, which RecipeList turns into no list at all.
int CCompositionWeaponFamily::GetWeaponKind() const {
    if (!m_buttons) return m_fixedKind;
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttons[i].control == selectedKind) return m_buttons[i].kind;
    return 0;
}

// Null when the manager or the table is missing or the kind is 0, so callers must test the result.
// With control 12 chosen on the rare page this asks for kind 8 of grade 3.
const CombinationList* CCompositionWeaponFamily::RecipeList() const {
    const CItemCombinationTable* table = manager ? manager->GetCombinationTable() : nullptr;
    const int kind = GetWeaponKind();
    return table && kind ? table->GetByKind(kind, m_grade) : nullptr;
}

// The page is cleared while the old kind is still selected. The new control must be stored before
// RecipeList runs, or the scroll bar would be sized for the previous kind.
void CCompositionWeaponFamily::SelectKind(int control) {
    ClearAll(true);
    hud::PlayUiSound("click.wav");
    selectedKind = control;
    const CombinationList* list = RecipeList();
    if (CUIControlScrollBar* bar = ListBar()) bar->SetRange(0, list ? int(list->size()) : 0, 5, 0);
    RecomputeCost();
}

// True means the click was a kind button and has been dealt with. Shield pages have no button
// table, so the loop ends at once and nothing is claimed.
bool CCompositionWeaponFamily::OnFamilyClick(int control) {
    for (int i = 0; m_buttons && i < m_buttonCount; ++i)
        if (m_buttons[i].control == control) {
            SelectKind(control);
            return true;
        }
    return false;
}

// The highlight is child 1 of the chosen button; a control without that child is simply left
// unmarked.
void CCompositionWeaponFamily::ShowFamily() {
    if (!m_buttons) return;
    CUIControlBase* chosen = GetControl(selectedKind);
    if (CUIControlBase* mark = chosen ? chosen->GetChild(1) : nullptr) mark->Show();
}

// On tab 2 an empty column A or B clears the page and refuses before the base check is reached.
bool CCompositionWeaponFamily::CheckBeforeCompose() {
    // The unique page checks the materials before the busy flag; the others the other way round.
    if (Spec().tab == 2 && (!Slot(kColumnA) || !Slot(kColumnB))) {
        ClearAll(true);
        return false;
    }
    return CCompositionBase::CheckBeforeCompose();
}

// Gathers what a request needs: the product of the recipe, both materials and the item of the
// special column. That last one isn't tested and may be null, whereas a missing recipe or material
// clears the page and returns nothing.
std::optional<CompositionRow> CCompositionWeaponFamily::ChosenRow() {
    NuvorItem* a = Slot(kColumnA);
    NuvorItem* b = Slot(kColumnB);
    if (!selectedRecipe || !a || !b) {
        ClearAll(true);
        return std::nullopt;
    }
    return CompositionRow{uint32_t(selectedRecipe->makeItem), a, b, Slot(Spec().specialColumn)};
}

// kNotBuilt tells the caller that nothing was sent; ChosenRow has cleared the page by then.
// Without a manager the request carries a default EntityKey.
int CCompositionWeaponFamily::SendRequest(bool ex) {
    const std::optional<CompositionRow> row = ChosenRow();
    if (!row) return kNotBuilt;
    return SendRareComposition(ex, manager ? manager->npcKey : EntityKey(), *row, Slot(Spec().charmColumns[0]),
                               Slot(Spec().charmColumns[1]));
}

CCompositionWeaponRare::CCompositionWeaponRare(CCompositionWindowMgr* owner)
    : CCompositionWeaponFamily(owner, RareSpec(), 3, kRareKinds, int(std::size(kRareKinds)), 0) {
    // Item kind 8 only with content switch 38.
    if (!hud::ContentOn(38))
        if (CUIControlBase* button = GetControl(12)) button->SetEnabled(false);
}

// The position is passed on at each Show as well as on Activate, so the tutorial's marker follows
// a page that has been moved meanwhile.
void CCompositionWeaponRare::Show() {
    if (g_pTutorialMgr) g_pTutorialMgr->SetCompositionPosition(m_x, m_y);
    CCompositionWeaponFamily::Show();
}

void CCompositionWeaponRare::Activate() {
    CCompositionWeaponFamily::Activate();
    if (g_pTutorialMgr) g_pTutorialMgr->SetCompositionPosition(m_x, m_y);
}

CCompositionWeaponUnique::CCompositionWeaponUnique(CCompositionWindowMgr* owner)
    : CCompositionWeaponFamily(owner, UniqueSpec(), 4, kUniqueKinds, int(std::size(kUniqueKinds)), 0) {
    // Control 12 is the button paired with kind 8 in kUniqueKinds, the same index as on the rare
    // page.
    if (!hud::ContentOn(38))
        if (CUIControlBase* button = GetControl(12)) button->SetEnabled(false);
}

// The base rules come first, then the two charm columns are compared with each other. With a charm
// of type 500 in column 2, another of type 500 is refused for column 3 with a chat line, and the
// same holds the other way round.
bool CCompositionWeaponUnique::CanPlaceItem(int column, int row, NuvorItem* item) {
    if (!CCompositionWeaponFamily::CanPlaceItem(column, row, item)) return false;
    if (column == 2 || column == 3) {
        const NuvorItem* other = Slot(column == 2 ? 3 : 2);
        if (other && other->GetId().type == item->GetId().type) {
            hud::ChatLine(hud::GameText(kTextSameCharm), 12);
            return false;
        }
    }
    return true;
}

// Both shield pages work on the one pair of flags kept by the manager, so a request begun on tab 6
// still counts as pending after toggling to tab 7. These return references because writes must
// reach the shared flag; a page without a manager uses its own.
bool& CCompositionShieldFamily::Pending() { return manager ? manager->shieldPending : pending; }
bool& CCompositionShieldFamily::Answered() { return manager ? manager->shieldAnswered : answerReceived; }

CCompositionShieldRare::CCompositionShieldRare(CCompositionWindowMgr* owner)
    : CCompositionShieldFamily(owner, ShieldSpec("Collate_D_R.ui", 6, 7, 89), 3, nullptr, 0, kShieldKind) {}

CCompositionShieldRare::~CCompositionShieldRare() = default;

// Nothing is tested at this point; a missing recipe or material is found by ChosenRow when the
// request is built.
bool CCompositionShieldRare::CheckBeforeCompose() { return true; }

CCompositionShieldUnique::CCompositionShieldUnique(CCompositionWindowMgr* owner)
    : CCompositionShieldFamily(owner, ShieldSpec("Collate_D_U.ui", 7, 6, 90), 4, nullptr, 0, kShieldKind) {}

// ---- Upgrades ----

const CombinationList* CCompositionUpgradeFamily::RecipeList() const {
    // The lookup works as on the weapon pages but reads the upgrade table. Since the function is
    // virtual, the inherited kind selection and scroll range follow this table once the page is
    // constructed.
    const CItemUpgradeTable* table = manager ? manager->GetUpgradeTable() : nullptr;
    const int kind = GetWeaponKind();
    return table && kind ? table->GetByKind(kind, m_grade) : nullptr;
}

// Column A wants the exact item type of the recipe, column B only its entity type. Tab 8 further
// limits column B to kinds 19, 20, 21 and 221, while tab 9 takes any kind. Every other column
// counts as a mismatch here and gets the chat line.
bool CCompositionUpgradeFamily::ColumnFits(int column, const CombinationEntry& recipe, NuvorItem* item) {
    bool fits = false;
    if (column == kColumnA) {
        fits = int(item->GetId().type) == recipe.material1;
    } else if (column == kColumnB) {
        const int kind = item->GetAttribute(IAT_ITEM_TYPE);
        fits = item->GetItemEntityType() == recipe.material2 &&
               (Spec().tab == 9 || kind == 19 || kind == 20 || kind == 21 || kind == 221);
    }
    if (!fits) hud::ChatLine(hud::GameText(kTextUpgradeMismatch), 6);
    return fits;
}

// The two refusals differ: a request still pending clears the page, whereas a missing material
// leaves the items already placed where they are.
bool CCompositionUpgradeFamily::CheckBeforeCompose() {
    NuvorItemSlotManager* itemSlots = craft::LocalSlots();
    if (itemSlots && itemSlots->IsRequestPending()) {
        hud::ChatLine(hud::GameText(4201), 6);
        ClearAll(true);
        return false;
    }
    if (!Slot(kColumnA) || !Slot(kColumnB)) {
        hud::ChatLine(hud::GameText(kTextUpgradeMissing), 6);
        return false;
    }
    return true;
}

// The cost is zeroed first, so an incomplete or unmatched pair shows 0. The first entry whose
// material1 equals the type in A and whose material2 equals the entity type in B sets it, the same
// fields ColumnFits compares.
void CCompositionUpgradeFamily::RecomputeCost() {
    cost = 0;
    const CombinationList* list = RecipeList();
    if (!list) {
        if (Spec().tab == 8) ClearAll(true);
        return;
    }
    NuvorItem* a = Slot(kColumnA);
    NuvorItem* b = Slot(kColumnB);
    if (!a || !b) return;
    for (const CombinationEntry* entry : *list)
        if (entry->material1 == int(a->GetId().type) && entry->material2 == b->GetItemEntityType()) {
            cost = entry->cost;
            return;
        }
}

// Unlike the weapon request this one passes only the id of the NPC key and no charms.
int CCompositionUpgradeFamily::SendRequest(bool ex) {
    const std::optional<CompositionRow> row = ChosenRow();
    return row ? SendUpgradeComposition(ex, manager ? manager->npcKey.id : 0, *row) : kNotBuilt;
}

// The byte at offset 2 of whichever answer came last; an answer of two bytes or fewer reads as 0.
uint32_t CCompositionUpgradeFamily::MaterialsKept() const {
    const std::vector<uint8_t>& stored = answerWasEx ? answerEx : answer;
    return stored.size() > 2 ? stored[2] : 0;
}

// An upgrade yields one item, so only index 0 has a record. It starts at offset 3, directly behind
// the byte MaterialsKept reads.
bool CCompositionUpgradeFamily::ResultRecord(int i, QR_ITEM& out) const {
    return i == 0 && composition::ReadRecord(answerWasEx ? answerEx : answer, 3, out);
}

// True for the special column on both upgrade pages, and for column B only where m_keepsB is set,
// as on tab 9. Column A gives false on both.
bool CCompositionUpgradeFamily::ConsumedWhenKept(int column) const {
    return column == Spec().specialColumn || (m_keepsB && column == kColumnB);
}

CCompositionWeaponAncient::CCompositionWeaponAncient(CCompositionWindowMgr* owner)
    : CCompositionUpgradeFamily(owner, UpgradeSpec("Collate_A.ui", 8, 5, 91), 11, kAncientKinds,
                                int(std::size(kAncientKinds)), 0) {
    selectedKind = 2;
}

CCompositionShieldUpgrade::CCompositionShieldUpgrade(CCompositionWindowMgr* owner)
    : CCompositionUpgradeFamily(owner, UpgradeSpec("Collate_A_U.ui", 9, 1, 92), 11, nullptr, 0, kShieldKind) {
    m_keepsB = true;
}

// The page has a single row of cells, so any row but 0 has no recipe.
const CombinationEntry* CCompositionShieldUpgrade::RowRecipe(int row) const { return row == 0 ? selectedRecipe : nullptr; }

// Controls 2 to 13 are twelve recipe icons, and subtracting 2 gives the position: control 5
// selects recipe 3. An icon without a recipe still clears the page and claims the click. The
// recipe is stored only after ClearAll, so that clearing can't undo the choice.
bool CCompositionShieldUpgrade::OnFamilyClick(int control) {
    if (control < 2 || control > 13) return false;
    ClearAll(true);
    hud::PlayUiSound("click.wav");
    if (const CombinationEntry* recipe = GetRecipe(control - 2)) {
        selectedRecipe = recipe;
        selectedRow = control - 2;
        const CombinationList* list = RecipeList();
        if (CUIControlScrollBar* bar = ListBar()) bar->SetRange(0, list ? int(list->size()) : 0, 5, 0);
        RecomputeCost();
    }
    return true;
}

// An icon without a recipe resets both hover fields; controls outside the twelve leave them
// untouched.
void CCompositionShieldUpgrade::OnFamilyHover(int control) {
    if (control >= 2 && control <= 13) {
        hoveredRecipe = GetRecipe(control - 2);
        hoveredResult = hoveredRecipe != nullptr;
    }
}

void CCompositionShieldUpgrade::ShowFamily() {
    for (int k = 0; k < 12; ++k)
        if (const CombinationEntry* recipe = GetRecipe(k))
            craft::DrawIconAt(craft::IconOfType(uint32_t(recipe->makeItem)), GetControl(2 + k));
    // The range test keeps a row of -1, or one past the last icon, from marking an unrelated
    // control.
    if (selectedRow >= 0 && selectedRow < 12)
        if (CUIControlBase* chosen = GetControl(2 + selectedRow); chosen && chosen->GetChild(1)) chosen->GetChild(1)->Show();
}
