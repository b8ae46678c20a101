/*
 * Hosts the twelve composition pages of one window and forwards input, frames and drawing to the
 * one that is current. SelectTab chooses that page and Activate then opens it, while the recipe
 * tables, the gauge and the NPC key live here for the pages to share. Server answers arrive in
 * OnModelChanged as a change number, which picks a handler; the handler passes the kept record on
 * only if a page of the right kind is current. Tabs behind a content switch may be absent, so
 * GetTab can return null and its callers have to allow for it.
 */
#include "Interface3/Composition/CompositionWindowMgr.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CompositionBase.h"
#include "Interface3/Composition/CompositionSubWindows.h"
#include "Interface3/Composition/CompositionWindows.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Network/CompositionMessages.h"
#include "item/ClientSetItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "tables/ItemComposeTables.h"
#include "utility/ScreenIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCompositionCostText = 205;

// Tabs 8 to 10 share switch 39, tabs 11 and 12 have one each, and tabs 1 to 7 are always on.
// GetTab asks this on each call, so a page already built becomes unreachable when its switch is
// off.
bool CompositionTabSwitchOn(int tab) {
    if (tab >= 8 && tab <= 10) return hud::ContentOn(39);
    if (tab == 11) return hud::ContentOn(134);
    if (tab == 12) return hud::ContentOn(183);
    return true;
}

}  // namespace

CCompositionWindowMgr::CCompositionWindowMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    const std::string data = ClientRoot() + "\\data";
    // The tables are tried before the pages are made, because page constructors already ask this
    // manager for recipes to size their scroll bars.
    LoadTables();
    m_sets = std::make_unique<CClientSetItemScript>(data.c_str());
    m_advanceSets = std::make_unique<CClientSetItemAdvanceScript>(data.c_str());
    // The array index is the tab number minus one, so tab 6 is m_tabs[5]. Tabs 11 and 12 have
    // members of their own.
    m_tabs[0] = std::make_unique<CCompositionWeaponRare>(this);
    m_tabs[1] = std::make_unique<CCompositionWeaponUnique>(this);
    m_tabs[2] = std::make_unique<CCompositionArmorRare>(this);
    m_tabs[3] = std::make_unique<CCompositionArmorUnique>(this);
    m_tabs[4] = std::make_unique<CCompositionPotion>(this);
    m_tabs[5] = std::make_unique<CCompositionShieldRare>(this);
    m_tabs[6] = std::make_unique<CCompositionShieldUnique>(this);
    MakeSwitchedTabs();
    m_money = std::make_unique<CMoneyExplain>();
}

// Calling this again is harmless: the null tests keep pages that exist, and m_tabs[7] stands for
// all three pages of switch 39, which are made together.
void CCompositionWindowMgr::MakeSwitchedTabs() {
    // Start-up builds this window before the login names the service: the switched tabs are made
    // once their switches are known to be on.
    if (hud::ContentOn(39) && !m_tabs[7]) {
        m_tabs[7] = std::make_unique<CCompositionWeaponAncient>(this);
        m_tabs[8] = std::make_unique<CCompositionShieldUpgrade>(this);
        m_tabs[9] = std::make_unique<CCompositionArmorUpgrade>(this);
    }
    if (hud::ContentOn(134) && !m_ascentSkill)
        m_ascentSkill = std::make_unique<CCompositionAscentSkill>(CCompositionAscentSkill::kLayout, this, CCompositionBase::kWindowId);
    if (hud::ContentOn(183) && !m_optionItem)
        m_optionItem = std::make_unique<CCompositionOptionItem>(CCompositionOptionItem::kLayout, this, CCompositionBase::kWindowId);
}

CCompositionWindowMgr::~CCompositionWindowMgr() {
    // The pages return their items before the gauge and the tables go.
    for (auto& tab : m_tabs) tab.reset();
    m_ascentSkill.reset();
    m_optionItem.reset();
    m_gauge.reset();
}

// Does its work once, and does nothing while the item script manager doesn't exist yet, so a later
// call can try again. Both tables are made together, which is why testing m_combinations is
// enough.
void CCompositionWindowMgr::LoadTables() const {
    CItemScriptManager* scripts = GetItemScriptManager();
    if (m_combinations || !scripts) return;
    const std::string data = ClientRoot() + "\\data";
    // The pointer is captured by value, so the lookup doesn't depend on this function's locals.
    auto lookup = [scripts](int type) { return scripts->Find(type); };
    m_combinations = std::make_unique<CItemCombinationTable>(data, lookup);
    m_upgrades = std::make_unique<CItemUpgradeTable>(data, lookup);
}

// Loads on demand, but may still return null when no item script manager is available.
const CItemCombinationTable* CCompositionWindowMgr::GetCombinationTable() const {
    LoadTables();
    return m_combinations.get();
}

const CItemUpgradeTable* CCompositionWindowMgr::GetUpgradeTable() const {
    LoadTables();
    return m_upgrades.get();
}

// Null has three causes: a number outside 1 to kTabs, a switch that is off, or a page not built
// yet.
CUIBase* CCompositionWindowMgr::GetTab(int tab) const {
    if (tab < 1 || tab > kTabs || !CompositionTabSwitchOn(tab)) return nullptr;
    if (tab <= 10) return m_tabs[tab - 1].get();
    if (tab == 11) return m_ascentSkill.get();
    return m_optionItem.get();
}

// The pages are compared by address. The test of m_current matters because GetTab returns null for
// an absent tab, which would otherwise match having no page. The answer is also 0 once the current
// page's switch is off.
int CCompositionWindowMgr::CurrentTab() const {
    for (int tab = 1; tab <= kTabs; ++tab)
        if (m_current && GetTab(tab) == m_current) return tab;
    return 0;
}

// The current page if its tab lies within first to last, otherwise null. The range must stay
// within 1 to 10, since m_tabs doesn't hold tabs 11 and 12.
CCompositionBase* CCompositionWindowMgr::RecipeTab(int first, int last) const {
    for (int tab = first; tab <= last; ++tab)
        if (m_current && GetTab(tab) == m_current) return m_tabs[tab - 1].get();
    return nullptr;
}

// Switched pages are made first so that a tab whose switch came on since start-up can be found.
// The old page is deactivated before the lookup; if the new tab is unavailable, it stays current
// but inactive. The new page isn't activated here, and arg matters only to tabs 3, 4 and 10.
void CCompositionWindowMgr::SelectTab(int tab, int arg) {
    MakeSwitchedTabs();
    if (m_current) m_current->Deactivate();
    CUIBase* window = GetTab(tab);
    if (!window) return;
    m_current = window;
    if (tab <= 10) m_tabs[tab - 1]->RefreshList();
    if (tab == 3 || tab == 4 || tab == 10) m_tabs[tab - 1]->SelectRecipeList(arg);
}

bool CCompositionWindowMgr::IsCurrentWindowActive() const { return m_current && m_current->IsActive(); }

// All available pages move together, so changing tabs doesn't make the window jump.
void CCompositionWindowMgr::MoveAllWindows(int x, int y) {
    for (int tab : {1, 2, 3, 4, 5, 6, 7, 11, 10, 8, 9, 12})
        if (CUIBase* window = GetTab(tab)) window->SetPosition(x, y);
}

// A gauge left from before is replaced and the count starts at 0 with the length in gaugeDuration.
// From here until DestroyGauge the existence of m_gauge marks a composition as running.
void CCompositionWindowMgr::StartGauge() {
    if (m_gauge) m_gauge->Deactivate();
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = gaugeDuration;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
}

void CCompositionWindowMgr::DestroyGauge() {
    if (!m_gauge) return;
    m_gauge->Deactivate();
    m_gauge.reset();
}

// Nothing is shown unless this window is the one under the cursor, so a window lying on top of it
// keeps the tip away.
void CCompositionWindowMgr::ShowCostTooltip(int64_t amount) {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!ui || !m_money || ui->GetWindowUnderCursor() != this) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_money->ShowAmountTip(x, y, uint64_t(amount), hud::GameText(kCompositionCostText));
}

// Straight-line distance with height included, and the limit itself still counts as near: offsets
// of 3, 4 and 0 give 5. A null key, an NPC no longer in the scene or a missing player all count as
// out of range.
bool CCompositionWindowMgr::IsNpcInRange() const {
    EntityObjectClass* npc = g_pSceneGraph && !npcKey.IsNull() ? g_pSceneGraph->FindEntity(npcKey) : nullptr;
    const CPlayer* player = g_pPlayerEntity;
    if (!npc || !player) return false;
    const double dx = double(npc->position.x) - player->position.x, dy = double(npc->position.y) - player->position.y,
                 dz = double(npc->position.z) - player->position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= double(kNpcRange);
}

// This asks whether a gauge exists, not whether it is active, so a gauge that has gone inactive
// keeps the window busy until it is destroyed. The click handlers test IsActive instead.
bool CCompositionWindowMgr::IsBusy() const {
    if (!m_current || CurrentTab() == 0) return false;
    return m_gauge != nullptr;
}

// Code 12 puts the value between two texts; a code without a text is printed as its number, so 7
// appears as "7". The texts go through "%s" so that a percent sign in them isn't read as a format.
void CCompositionWindowMgr::ShowCompositionError(int code, int value) {
    char text[1024] = {};
    switch (code) {
        case 5: std::snprintf(text, sizeof text, "%s", hud::GameText(603)); break;
        case 12: std::snprintf(text, sizeof text, "%s %d%s", hud::GameText(606), value, hud::GameText(607)); break;
        case 13: std::snprintf(text, sizeof text, "%s", hud::GameText(600)); break;
        case 25: std::snprintf(text, sizeof text, "%s", hud::GameText(85)); break;
        default: std::snprintf(text, sizeof text, "%d", code); break;
    }
    hud::ChatLine(text, 12);
}

// The current page answers the box if it is of either known kind. m_confirmPage gets it only when
// neither cast succeeds, which includes having no current page, because dynamic_cast of null gives
// null.
bool CCompositionWindowMgr::OnMsgBoxOk() {
    if (auto* page = dynamic_cast<CCompositionBase*>(m_current)) page->OnMsgBoxOk();
    else if (auto* other = dynamic_cast<CompositionConfirmPage*>(m_current)) other->OnMsgBoxOk();
    else if (m_confirmPage) m_confirmPage->OnMsgBoxOk();
    return true;
}

// The order of receivers must match OnMsgBoxOk, or the two buttons of one box could reach
// different pages.
bool CCompositionWindowMgr::OnMsgBoxCancel() {
    if (auto* page = dynamic_cast<CCompositionBase*>(m_current)) page->OnMsgBoxCancel();
    else if (auto* other = dynamic_cast<CompositionConfirmPage*>(m_current)) other->OnMsgBoxCancel();
    else if (m_confirmPage) m_confirmPage->OnMsgBoxCancel();
    return true;
}

// ---- Input and frames ----

bool CCompositionWindowMgr::OnLButtonDown() {
    // While the gauge is active, presses, releases and the wheel are held back, so the page can't
    // be changed by them during a composition.
    if (m_gauge && m_gauge->IsActive()) return false;
    return m_current && m_current->OnLButtonDown();
}

bool CCompositionWindowMgr::OnLButtonUp() {
    if (m_gauge && m_gauge->IsActive()) return false;
    return m_current && m_current->OnLButtonUp();
}

bool CCompositionWindowMgr::OnMouseWheel(int delta) {
    if (m_gauge && m_gauge->IsActive()) return false;
    return m_current && m_current->OnMouseWheel(delta);
}

// Moves aren't blocked by the gauge, so hovering keeps working while it runs.
bool CCompositionWindowMgr::OnMouseMove() { return m_current && m_current->OnMouseMove(); }

// The page sees the key, but its answer is dropped and false returned, so the key is reported as
// not used here. OnKeyUp and OnChar do the same.
bool CCompositionWindowMgr::OnKeyDown(int vk, int flags) {
    if (m_current) m_current->OnKeyDown(vk, flags);
    return false;
}

bool CCompositionWindowMgr::OnKeyUp(int vk, int flags) {
    if (m_current) m_current->OnKeyUp(vk, flags);
    return false;
}

bool CCompositionWindowMgr::OnChar(int ch, int flags) {
    if (m_current) m_current->OnChar(ch, flags);
    return false;
}

void CCompositionWindowMgr::Update(float seconds) {
    if (m_clearOfBags) KeepClearOfBags();
    // The distance is ignored while a gauge exists, so walking off doesn't close the window in the
    // middle of a composition. The close is only queued, and the page still gets its update for
    // this frame.
    if (!IsNpcInRange() && !m_gauge) {
        if (!m_current) return;
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    }
    if (m_current) m_current->Update(seconds);
}

void CCompositionWindowMgr::Show() {
    if (m_current) m_current->Show();
    // The gauge comes after the page so that it is drawn over it.
    if (m_gauge) m_gauge->Show();
}

void CCompositionWindowMgr::Activate() {
    if (!m_current) return;
    hud::PlayUiSound("openwindow.wav");
    m_current->Activate();
    m_active = true;
    // Each opening asks again for the placement beside the bags; Update carries it out.
    m_clearOfBags = true;
}

void CCompositionWindowMgr::KeepClearOfBags() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    const CUIBase* bags = ui && ui->IsWindowOpen(screens::kItemInventoryWindow)
                              ? ui->FindWindowById(screens::kItemInventoryWindow)
                              : nullptr;
    // The centred page of a narrow screen reached under the bags the service opens beside it, its
    // close button among them: it ends where the bags begin.
    int left = 0;
    // When no position can be given yet, the flag stays set and the next Update tries again. Once
    // it succeeds the flag is dropped, so the window isn't moved again during this opening.
    if (!m_current || !hud::LeftClearOfBags(*m_current, bags, bags != nullptr, left)) return;
    m_clearOfBags = false;
    if (left != m_current->GetX()) MoveAllWindows(left, m_current->GetY());
}

void CCompositionWindowMgr::Deactivate() {
    // The flag is cleared before the page test, so the window becomes inactive even without a
    // page. m_current is kept, and a later Activate opens the same page.
    m_active = false;
    if (!m_current) return;
    hud::PlayUiSound("openwindow.wav");
    m_current->Deactivate();
}

// The gauge counts as part of the window, even where it lies outside the page.
bool CCompositionWindowMgr::HitTest() {
    return (m_current && m_current->HitTest()) || (m_gauge && m_gauge->HitTest());
}

// ---- Result dispatch ----

bool CCompositionWindowMgr::OnWeaponShieldResult(const uint8_t* record, size_t size) {
    // The tabs are tried one by one because 3 to 5 lie between them and belong to other answers.
    // At most one is current; if none is, the record is dropped and the result is still true.
    for (int tab : {1, 2, 6, 7})
        if (CCompositionBase* page = RecipeTab(tab, tab)) page->OnResult(record, size);
    return true;
}

bool CCompositionWindowMgr::OnWeaponShieldResultEx(const uint8_t* record, size_t size) {
    for (int tab : {1, 2, 6, 7})
        if (CCompositionBase* page = RecipeTab(tab, tab)) page->OnResultEx(record, size);
    return true;
}

bool CCompositionWindowMgr::OnArmorResult(const uint8_t* record, size_t size) {
    // Tabs 3 and 4 are neighbours, so a single range covers both armor pages.
    if (CCompositionBase* page = RecipeTab(3, 4)) page->OnResult(record, size);
    return true;
}

bool CCompositionWindowMgr::OnArmorResultEx(const uint8_t* record, size_t size) {
    if (CCompositionBase* page = RecipeTab(3, 4)) page->OnResultEx(record, size);
    return true;
}

bool CCompositionWindowMgr::OnPotionResult(const uint8_t* record, size_t size) {
    if (CCompositionBase* page = RecipeTab(5, 5)) page->OnResult(record, size);
    return true;
}

bool CCompositionWindowMgr::OnPotionSingleResult(const uint8_t* record, size_t size) {
    // OnSingleResult is called on the potion class, hence the cast; it gives null, and the record
    // is dropped, when tab 5 isn't current.
    if (auto* page = dynamic_cast<CCompositionPotion*>(RecipeTab(5, 5))) page->OnSingleResult(record, size);
    return true;
}

bool CCompositionWindowMgr::OnPotionResultEx(const uint8_t* record, size_t size) {
    if (CCompositionBase* page = RecipeTab(5, 5)) page->OnResultEx(record, size);
    return true;
}

bool CCompositionWindowMgr::OnUpgradeResult(const uint8_t* record, size_t size) {
    // With switch 39 off the answer is swallowed as handled.
    if (!hud::ContentOn(39)) return true;
    if (CCompositionBase* page = RecipeTab(8, 10)) page->OnResult(record, size);
    return true;
}

bool CCompositionWindowMgr::OnUpgradeResultEx(const uint8_t* record, size_t size) {
    if (!hud::ContentOn(39)) return true;
    if (CCompositionBase* page = RecipeTab(8, 10)) page->OnResultEx(record, size);
    return true;
}

bool CCompositionWindowMgr::OnAscentSkillResult(const uint8_t* record, size_t size) {
    // The pointer test is needed besides the comparison: before the page is built GetTab(11) is
    // null, and so may m_current be.
    if (m_ascentSkill && m_current == GetTab(11)) m_ascentSkill->OnResult(record, size);
    return true;
}

bool CCompositionWindowMgr::OnOptionItemResult(const uint8_t* record, size_t size) {
    if (m_optionItem && m_current == GetTab(12)) m_optionItem->OnResult(record, size);
    return true;
}

void CCompositionWindowMgr::OnModelChanged(int change) {
    using Entry = bool (CCompositionWindowMgr::*)(const uint8_t*, size_t);
    // All handlers have the same signature, so the switch only picks one and the record is fetched
    // in a single place below. A failure carries a kept value instead of a record and therefore
    // returns early; an unknown change is ignored.
    Entry entry = nullptr;
    switch (change) {
        case composition::kFailed: OnCompositionFailed(screens::KeptValue(kWindowId, change)); return;
        case composition::kWeaponShield: entry = &CCompositionWindowMgr::OnWeaponShieldResult; break;
        case composition::kWeaponShieldEx: entry = &CCompositionWindowMgr::OnWeaponShieldResultEx; break;
        case composition::kArmor: entry = &CCompositionWindowMgr::OnArmorResult; break;
        case composition::kArmorEx: entry = &CCompositionWindowMgr::OnArmorResultEx; break;
        case composition::kPotion: entry = &CCompositionWindowMgr::OnPotionResult; break;
        case composition::kPotionEx: entry = &CCompositionWindowMgr::OnPotionResultEx; break;
        case composition::kPotionSingle: entry = &CCompositionWindowMgr::OnPotionSingleResult; break;
        case composition::kUpgrade: entry = &CCompositionWindowMgr::OnUpgradeResult; break;
        case composition::kUpgradeEx: entry = &CCompositionWindowMgr::OnUpgradeResultEx; break;
        case composition::kAscentSkill: entry = &CCompositionWindowMgr::OnAscentSkillResult; break;
        case composition::kOptionItem: entry = &CCompositionWindowMgr::OnOptionItemResult; break;
        default: return;
    }
    const std::span<const uint8_t> record = screens::KeptAnswer(kWindowId, change);
    (this->*entry)(record.data(), record.size());
}

// The code doesn't affect what happens. Only the current page is told: recipe pages through
// OnResultFailed, tabs 11 and 12 by clearing them.
bool CCompositionWindowMgr::OnCompositionFailed(int code) {
    (void)code;
    if (CCompositionBase* page = RecipeTab(1, 7)) {
        page->OnResultFailed();
    } else if (CCompositionBase* upgrade = hud::ContentOn(39) ? RecipeTab(8, 10) : nullptr) {
        upgrade->OnResultFailed();
    } else if (m_ascentSkill && m_current == GetTab(11)) {
        // A refused ascent or option request ends its pending composition whatever switch 39 says.
        m_ascentSkill->ClearAll();
    } else if (m_optionItem && m_current == GetTab(12)) {
        m_optionItem->ClearAll();
    }
    return true;
}
