/*
 * Lists the recipes a server answer names, filtered by the product's kind and sub-kind, and hands
 * the chosen one to the recipe window. ApplyRecipeIds only stores the answer's bytes; the rows are
 * rebuilt by FillRecipeList, which runs on Activate and on a category or tab click. The category
 * cells come from the table row of the current production type, and the second value of a cell is
 * the kind to filter by. Input and drawing both turn a control number plus a scroll position into
 * an array index, so their sums must stay the same. Deactivate drops the lists but keeps the
 * answer, the tab and the category for the next opening.
 */
#include "Interface3/Composition/UIRecipeSortList.h"
#include "tables/TextIds.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/UIRecipeInfo.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "tables/CraftSystemMgr.h"
#include "tables/CraftTables.h"
#include "tables/RuleTableSchemas.h"
#include "Network/CraftMessages.h"
#include "Network/CraftRequests.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kRecipeRowMarkImage = 648;
constexpr int kCategoryMarkImage = 2106;

// Gives null for a control that is not a scroll bar; the callers then skip the range or take
// position 0.
CUIControlScrollBar* SortListScroll(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlScrollBar*>(window.GetControl(index));
}

void SetSortListRange(const CUIBase& window, int index, int total, int page) {
    if (CUIControlScrollBar* bar = SortListScroll(window, index)) {
        bar->SetRange(0, total, page, 0);
        bar->Relayout();
    }
}

// Copies the mark's top left part at the control's size, without scaling. A missing mark or
// control draws nothing.
void DrawSortListMark(gfx::Texture* mark, const CUIControlBase* control) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!mark || !control || !render) return;
    render->DrawTextureRect(mark, gfx::Rect{0, 0, control->GetWidth(), control->GetHeight()}, float(control->GetX()),
                            float(control->GetY()), 2);
}

}  // namespace

CUIRecipeSortList::CUIRecipeSortList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Made_11_2_01.ui");
    // Later code uses fixed control numbers, often without a null check, so a layout with another
    // count is marked as not openable. m_table stays null in that case, which FillCategories
    // allows for.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_table = std::make_unique<CRecipeListTable>();
    m_table->Load((ClientRoot() + "\\data\\RecipeList.bin").c_str());
    SetSortListRange(*this, kRowScroll, 0, 6);
    // The 21 categories form three rows of seven, and one scroll step moves a whole row.
    SetSortListRange(*this, kCategoryScroll, 3, 3);
    recipes.clear();
    categoryMark = InterfaceImageTexture(kCategoryMarkImage);
    for (int index : {19, 20}) GetControl(index)->SetVisible(false);
    for (int t = 0; t < 6; ++t) GetControl(kFirstChosenTab + t)->SetVisible(false);
}

CUIRecipeSortList::~CUIRecipeSortList() = default;

// The buffer is zeroed first, so a short body leaves ids of 0, which FillRecipeList skips: a
// 10-byte body yields at most two recipes. A null body leaves a first byte of 0 and no ids, which
// gives an empty list.
void CUIRecipeSortList::ApplyRecipeIds(const uint8_t* body, size_t size) {
    answer.fill(0);
    if (body) std::memcpy(answer.data(), body, std::min(size, answer.size()));
}

// A negative position is raised to 0 because callers cast the sum to size_t, where a negative
// number would become a huge index.
int CUIRecipeSortList::RowPosition() const {
    const CUIControlScrollBar* bar = SortListScroll(*this, kRowScroll);
    return bar ? std::max(bar->GetPos(), 0) : 0;
}

int CUIRecipeSortList::CategoryPosition() const {
    const CUIControlScrollBar* bar = SortListScroll(*this, kCategoryScroll);
    return bar ? std::max(bar->GetPos(), 0) : 0;
}

// Reads columns such as "RecipeList0 ItemType" and "RecipeList0 EquipType", numbered 0 to 20. An
// empty column leaves its entry zeroed instead of moving the later ones up, so the entry number
// stays the cell number.
void CUIRecipeSortList::FillCategories() {
    categories.fill(RecipeListEntry{});
    const TableRecord* row = m_table ? m_table->Find(craft::ProductionType()) : nullptr;
    if (!row) return;
    for (int k = 0; k < kCategories; ++k) {
        const std::string prefix = "RecipeList" + std::to_string(k);
        const int32_t itemType = int32_t(row->Int(prefix + " ItemType"));
        if (itemType == 0) continue;
        RecipeListEntry& entry = categories[size_t(k)];
        entry.value[0] = itemType;
        entry.value[1] = int32_t(row->Int(prefix + " EquipType"));
        entry.icon = craft::IconOfType(uint32_t(itemType));
    }
}

void CUIRecipeSortList::FillRecipeList(int kind, int subKind) {
    // This check comes before the clear, so an answer with a nonzero first byte leaves the rows
    // already built in place.
    if (answer[0] != 0) return;
    recipes.clear();
    CItemScriptManager* scripts = GetItemScriptManager();
    CCraftSystemMgr* craftTables = CCraftSystemMgr::GetInstance();
    const CItemRecipeInfoTable* infos = craftTables ? craftTables->GetItemRecipeInfoTable() : nullptr;
    for (int i = 0; scripts && infos && i < kRecipeIds && int(recipes.size()) < kMaxRecipes; ++i) {
        // Ids start at byte 2 and take four bytes each: i = 3 reads bytes 14 to 17, and i = 399
        // reads the last four of the 1602.
        const uint32_t id = craft::GetU32(answer.data() + 2 + 4 * i);
        if (id == 0) continue;
        const CItemScript* recipeScript = scripts->Find(int(id));
        const TableRecord* info = infos->Find(int(id));
        // The recipe item gives the row its name and icon, while the item it makes gives the kinds
        // to filter by. An id without either script, or without a recipe record, gets no row.
        const CItemScript* product = info ? scripts->Find(int(info->Int("CraftItem"))) : nullptr;
        if (!recipeScript || !product) continue;
        const int productKind = product->GetAttribute(0), productSubKind = product->GetAttribute(121);
        // Sub-kind 0 stands for all: kind 5 with sub-kind 0 takes every product of kind 5, with
        // sub-kind 2 only those whose attribute 121 is 2.
        if (productKind != kind || (subKind != 0 && productSubKind != subKind)) continue;
        RecipeListEntry entry;
        entry.value[0] = int32_t(id);
        entry.value[1] = productKind;
        entry.value[2] = productSubKind;
        entry.name = recipeScript->displayName;
        entry.icon = craft::IconOfType(id);
        recipes.push_back(std::move(entry));
    }
    SetSortListRange(*this, kRowScroll, int(recipes.size()), 6);
}

// Each tab has a plain and a chosen control, of which one is visible: t = 2 hides 23 and shows 31.
// The member tab is not touched, so callers set it themselves.
void CUIRecipeSortList::ShowTab(int t) {
    if (t < 0 || t > 5) return;
    for (int i = 0; i < 6; ++i) {
        GetControl(kFirstTab + i)->SetVisible(i != t);
        GetControl(kFirstChosenTab + i)->SetVisible(i == t);
    }
}

void CUIRecipeSortList::Activate() {
    rowMark = InterfaceImageTexture(kRecipeRowMarkImage);
    if (craft::LocalPlayer()) {
        CTextMgr* texts = CTextMgr::GetInstance();
        const char* kindText = texts ? texts->GetCodeText6405(craft::ProductionType()) : nullptr;
        // The title's text and the craft's name with a blank between ("Recipes: Weaponsmith"): a text
        // table keeps no blank at a text's end.
        std::string title = hud::GameText(6402);
        if (kindText && *kindText) title += (title.empty() || title.back() == ' ' ? "" : " ") + std::string(kindText);
        craft::SetBoxText(*this, kTitle, title);
    }
    // The list is filled with the kept tab, so that tab is the one shown as chosen.
    ShowTab(tab);
    FillCategories();
    FillRecipeList(chosenCategory, tab);
    CUIBase::Activate();
}

// The answer stays, so Activate can rebuild the rows without a new one. The marked controls are
// reset because they are screen cells, not recipes.
void CUIRecipeSortList::Deactivate() {
    CUIBase::Deactivate();
    chosenRowControl = chosenCategoryControl = -1;
    chosenRecipe = 0;
    recipes.clear();
    categories.fill(RecipeListEntry{});
}

bool CUIRecipeSortList::OnLButtonDown() {
    if (craft::PressEveryControl(*this, kTitleBar, dragX, dragY, kRowScroll)) {
        chosenRowControl = -1;
        chosenRecipe = 0;
    }
    return false;
}

bool CUIRecipeSortList::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    hud::PlayUiSound("click.wav");
    if (index == kClose || index == kClose2) {
        // Closing by either close button forgets the tab and the category. Leaving through the OK
        // button keeps both, so the next opening shows the same selection.
        tab = 0;
        chosenCategory = 0;
        if (m_manager) m_manager->CloseWindow(kWindowId);
    } else if (index >= kFirstCategory && index <= kLastCategory) {
        // With the scroll at 1, control 6 gives 7 + 2 = 9. At position 2 the second row passes the
        // end (control 17 gives 27), hence the bound check.
        const int k = 7 * CategoryPosition() + (index - kFirstCategory);
        chosenCategory = k < kCategories ? categories[size_t(k)].value[1] : 0;
        if (chosenCategory != 0) {
            chosenCategoryControl = index;
            ShowTab(0);
            FillRecipeList(chosenCategory, 0);
        } else {
            chosenCategoryControl = -1;
        }
    } else if (index >= kFirstTab && index < kFirstTab + 6) {
        chosenRowControl = -1;
        tab = index - kFirstTab;
        ShowTab(tab);
        FillRecipeList(chosenCategory, tab);
    } else if (index == kOk) {
        if (chosenRecipe == 0) {
            hud::ChatLine(hud::GameText(texts::kChooseRecipeFirst), 12);
            return true;
        }
        if (auto* info = m_manager ? dynamic_cast<CUIRecipeInfo*>(m_manager->FindWindowById(CUIRecipeInfo::kWindowId)) : nullptr) {
            info->SetRecipeId(chosenRecipe);
            // The recipe window offers its make button only if this list is bound to an NPC.
            info->SetMakeButtonEnabled(npcBound);
        }
        // Deactivate zeroes chosenRecipe, so it must not run before the request below has read the
        // id.
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        SendCraftWatchTimeRequest();
        SendRecipeStateRequest(uint32_t(chosenRecipe));
    } else if (index >= kFirstRow && index <= kLastRow) {
        // With the scroll at 4, control 49 gives row 4 + 2 = 6. A cell below the last recipe
        // chooses 0, which the OK button refuses.
        const size_t at = size_t(RowPosition() + (index - kFirstRow));
        chosenRecipe = at < recipes.size() ? recipes[at].value[0] : 0;
        if (chosenRecipe != 0) chosenRowControl = index;
    }
    return true;
}

bool CUIRecipeSortList::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitleBar, dragX, dragY, x, y)) SetRect(x, y, m_width, m_height);
    hoverCategory = 0;
    hoverRowControl = -1;
    // The search ends at the first control that reports the cursor. Rows and categories take the
    // event; otherwise the window's own hit test decides.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnMouseMove()) continue;
        const int index = int(i);
        if (index >= kFirstRow && index <= kLastRow) {
            hoverRowControl = index;
            return true;
        }
        if (index >= kFirstCategory && index <= kLastCategory) {
            const int k = 7 * CategoryPosition() + (index - kFirstCategory);
            if (k < kCategories) hoverCategory = categories[size_t(k)].value[1];
            return true;
        }
        break;
    }
    return HitTest();
}

bool CUIRecipeSortList::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kCategoryScroll);
    if (!bar) return false;
    if (bar->OnMouseWheel(delta)) chosenRowControl = -1;
    return true;
}

void CUIRecipeSortList::Update(float seconds) {
    (void)seconds;
    // A list that is not bound to an NPC has no distance to keep and stays open.
    if (!npcBound || !IsActive()) return;
    if (NpcGoneOrFar() && m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIRecipeSortList::Show() {
    const int position = RowPosition();
    for (int j = 0; j < 6; ++j) {
        const size_t at = size_t(position + j);
        const RecipeListEntry* entry = at < recipes.size() ? &recipes[at] : nullptr;
        craft::SetBoxText(*this, kFirstRowName + j, entry && entry->value[0] != 0 ? entry->name : std::string());
    }
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        // The category and row controls serve as click areas and positions; their icons and marks
        // are drawn further down, over the other controls.
        if ((index >= kFirstCategory && index <= kLastCategory) || (index >= kFirstRow && index <= kLastRow)) continue;
        DrawControl(m_controls[i]);
    }
    craft::DrawChosenTabCaption(*this, kFirstTab, kFirstChosenTab, 6);
    for (int j = 0; j < 6; ++j) {
        const size_t at = size_t(position + j);
        if (at >= size_t(kMaxRecipes)) break;
        if (at < recipes.size()) craft::DrawIconAt(recipes[at].icon, GetControl(kFirstRowIcon + j));
    }
    const int categoryPosition = CategoryPosition();
    // Two rows of seven are visible. Position 1 draws entries 7 to 20; position 2 draws 14 to 20
    // and stops there.
    for (int k = 0; k < 14; ++k) {
        const int at = 7 * categoryPosition + k;
        if (at >= kCategories) break;
        craft::DrawIconAt(categories[size_t(at)].icon, GetControl(kFirstCategory + k));
    }
    if (chosenCategoryControl >= kFirstCategory && chosenCategoryControl <= kLastCategory)
        DrawSortListMark(categoryMark, GetControl(chosenCategoryControl));
    for (int control : {chosenRowControl, hoverRowControl})
        if (control >= kFirstRow && control <= kLastRow) DrawSortListMark(rowMark, GetControl(control));
    // The tip comes last so that it lies over the icons and marks. It is set up again on each
    // Show, which lets it follow the cursor.
    if (hoverCategory > 0)
        if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) {
            tip->Deactivate();
            tip->Activate();
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            tip->SetPosition(x, y);
            NuvorItemManager* items = NuvorItemManager::GetInstance();
            tip->AddText(items ? items->GetItemKindText(hoverCategory) : std::string(), 13);
        }
}

void CUIRecipeSortList::OnModelChanged(int change) {
    // The namespace is needed: a bare kRecipeIds would mean the class constant 400, the number of
    // ids.
    if (change != craft::kRecipeIds) return;
    // This local view hides the member of the same name; ApplyRecipeIds copies its bytes into the
    // member.
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    ApplyRecipeIds(answer.data(), answer.size());
}
