/*
 * Gathers the player's portal scrolls by type, lists those that suffice for the party and starts
 * the warp skill for the chosen one. Activation first checks that warping is allowed, then
 * collects, then fills the list. The first click on a row selects it and stores the scroll's
 * identity outside the window through ChoosePortalScroll; a second click or the warp button
 * confirms. Model events raise and lower the pending flag, which blocks another warp while an
 * answer is awaited.
 */
#include "Interface3/UISkill/UIPortalWarp.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillSlotManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/PortalMgr.h"
#include "tables/RegionMgr.h"
#include "utility/ScreenIds.h"

#include <algorithm>

namespace {
constexpr int kNoScrollText = 9070, kPendingText = 4201, kAfterFightText = 2115;
constexpr int kCardGameSwitch = 153, kAutoBattleWindow = 257;

CUIControlListBox* List(const CUIBase& window) {
    CUIControlBase* control = window.GetControl(CUIPortalWarp::kList);
    return control && control->GetType() == CUIControlBase::kListBox ? static_cast<CUIControlListBox*>(control) : nullptr;
}

SkillSlotEntry* WarpSkill(CPlayer* player) {
    return player ? player->GetSkillSlots().GetSkill(CUIPortalWarp::kWarpSkill) : nullptr;
}
}  // namespace

bool IsExcludedRegionRoom(int region, int room) {
    return CPartyMgr::IsRestrictedLocation(uint32_t(region), uint32_t(room));
}

CUIPortalWarp::CUIPortalWarp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Portal_Warp.ui");
    UpdateChildPositions();
}

void CUIPortalWarp::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIPortalWarp::OnResolutionChanged() {
    RescaleAndMove();
    SetPosition(m_x, m_y);
}

void CUIPortalWarp::ResetPosition() {
    ResetToLayout();
    SetPosition(m_x, m_y);
}

// Besides a real loss of focus, this is the common way out for refusals, an empty list and the end
// of ConfirmWarp.
void CUIPortalWarp::OnKillFocus() {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

bool CUIPortalWarp::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY) || IsMouseInRect(); }

bool CUIPortalWarp::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

bool CUIPortalWarp::OnMouseWheel(int delta) {
    CUIControlListBox* list = List(*this);
    return IsMouseInRect() && list && list->OnMouseWheel(delta);
}

void CUIPortalWarp::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIPortalWarp::Activate() {
    CUIBase::Activate();
    // A refusal has already closed the window inside IsWarpAllowed and closes it again here, so
    // closing has to tolerate being repeated.
    if (IsWarpAllowed()) CollectDestinations();
    else OnKillFocus();
}

// This is more than a query: each refusal also closes the window. Without a player the skill and
// location tests are skipped, and the remaining ones still apply.
bool CUIPortalWarp::IsWarpAllowed() {
    auto refuse = [this] {
        OnKillFocus();
        return false;
    };
    if (CPlayer* player = g_pPlayerEntity) {
        if (!WarpSkill(player)) return refuse();
        if (CRegionMgr* regions = CRegionMgr::GetInstance())
            if (regions->IsInRoom124(player->position) || regions->IsInRoom141(player->position) ||
                regions->IsInOccupationWarArea(player->position))
                return refuse();
        if (PvPBattlefieldState::IsInBattlefield()) return refuse();
    }
    // A card game window that does not exist, or has another type, gives null in the cast and
    // counts as no game in progress.
    if (hud::ContentOn(kCardGameSwitch) && m_manager)
        if (auto* cards = dynamic_cast<CUICardGame*>(m_manager->FindWindowById(CUICardGame::kWindowId)); cards && cards->IsInGame())
            return refuse();
    if (BaccaratModelExists() && (g_pBaccaratData && g_pBaccaratData->IsInRoom())) return refuse();
    if (m_manager && m_manager->IsWindowOpen(kAutoBattleWindow)) return refuse();
    return true;
}

void CUIPortalWarp::AddDestination(NuvorItem* item) {
    const uint32_t type = item->GetId().type;
    const int stack = item->GetAttribute(IAT_CUR_STACK);
    // Stacks of one type share an entry: stacks of 3 and 5 give one destination with count 8 that
    // keeps the first item found.
    for (PortalDestination& known : m_destinations)
        if (known.identity.type == type) {
            known.count = uint16_t(known.count + stack);
            return;
        }
    const CItemScript* script = item->GetScript();
    CPortalMgr* portals = CPortalMgr::GetInstance();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The target is checked only when the script and both tables are available; without them the
    // scroll is listed unchecked. An excluded type is never stored, so each further stack of it
    // comes through this test again.
    if (script && portals && regions) {
        const gfx::Vector3 at = portals->GetPortalPositionById(GetPortalUniqueValue(script->name));
        int region = 0, room = 0;
        regions->GetRegionAndRoom(at.x, at.z, region, room);
        if (IsExcludedRegionRoom(region, room)) return;
    }
    m_destinations.push_back({item, item->GetId(), uint16_t(stack)});
}

void CUIPortalWarp::CollectDestinations() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    const SkillSlotEntry* skill = WarpSkill(player);
    // A cooling skill closes the window before anything is cleared, so the previous lists and
    // selection remain.
    if (skill && skill->state == kSkillCooling) {
        OnKillFocus();
        return;
    }
    // The selection, the chosen scroll and the visible rows have to be dropped together with the
    // lists, because a row index means nothing once the lists are rebuilt.
    m_destinations.clear();
    m_listed.clear();
    m_selection = -1;
    ChoosePortalScroll(std::nullopt);
    if (CUIControlListBox* list = List(*this)) list->ResetContent();
    if (!m_manager || !m_manager->FindWindowById(CUIPartyMatchingMgr::kWindowId)) return;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    if (!slots) return;
    // Scrolls of the second kind count only from a total level of 1, which may come from the bonus
    // alone.
    const bool farScrolls = skill && uint8_t(skill->level + skill->bonusLevel) >= 1;
    for (int inven = 0; inven < slots->GetInventoryCount(); ++inven)
        for (int slot = 0; slot < slots->GetSlotCount(inven); ++slot) {
            NuvorItem* item = slots->GetItem(inven, slot);
            if (!item) continue;
            const int kind = item->GetAttribute(IAT_ITEM_TYPE);
            if (kind == kScrollKind) AddDestination(item);
            if (farScrolls && kind == kFarScrollKind) AddDestination(item);
        }
    FillList();
}

void CUIPortalWarp::FillList() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    auto nothing = [this] {
        hud::ChatLine(hud::GameText(kNoScrollText), 12);
        OnKillFocus();
    };
    if (m_destinations.empty()) {
        nothing();
        return;
    }
    const CPartyMgr* party = player->GetParty();
    // Without a party the number is 0 and any count is listed. In a party of 4, a type with 3
    // scrolls is left out and one with 4 is shown.
    const int members = party ? party->GetCount() : 0;
    CUIControlListBox* list = List(*this);
    for (const PortalDestination& destination : m_destinations) {
        if (!destination.item) continue;
        if (members > 0 && destination.count < members) continue;
        if (list) list->AddString(destination.item->GetName(), 13, true, 15, 0, 0, 2);
        // Rows and m_listed grow in step, so a row number from the list box can be used directly
        // as an index here. Skipped destinations would break that if m_destinations were indexed
        // instead.
        m_listed.push_back(destination);
    }
    // Scrolls were found but none suffices for the party, which is reported just like having none.
    if (m_listed.empty()) nothing();
}

// The choice is kept outside the window and would otherwise outlive it.
CUIPortalWarp::~CUIPortalWarp() { ChoosePortalScroll(std::nullopt); }

NuvorItem* CUIPortalWarp::GetSelectedDestination() const {
    if (m_selection < 0 || m_selection >= int(m_listed.size())) return nullptr;
    // The scroll is looked up again: one used or moved since the list was made sends nothing.
    return ChosenPortalScroll();
}

void CUIPortalWarp::OnModelChanged(int change) {
    // The flag is raised when the request is sent, not when the player confirms, so a confirmation
    // that sends nothing does not leave the window waiting.
    if (change == screens::kPortalWarpSent) pending = true;
    if (change == skillmsg::kPortalWarpAnswered) pending = false;
}

void CUIPortalWarp::ConfirmWarp() {
    if (pending) {
        hud::ChatLine(hud::GameText(kPendingText), 12);
    } else if (CPlayer* player = g_pPlayerEntity) {
        if (const SkillSlotEntry* skill = WarpSkill(player)) {
            const float elapsed = player->zoneTimerElapsed;
            // Below a total level of 2 the zone timer must have run out: with a limit of 10 and 4
            // elapsed, level 1 is refused and level 2 goes on. A negative elapsed value does not
            // block the warp.
            if (uint8_t(skill->level + skill->bonusLevel) < 2 && elapsed >= 0.0f &&
                elapsed < CPlayer::GetRegionTimeLimit(player)) {
                hud::ChatLine(hud::GameText(kAfterFightText), 6);
                OnKillFocus();
                return;
            }
            // The result of the call is not used, and the window closes either way. With no row
            // selected, the skill is not tried at all.
            if (m_selection >= 0) player->GetSkillSlots().CanUseSkill(kWarpSkill);
        }
    }
    OnKillFocus();
}

void CUIPortalWarp::OnRowClicked(int row) {
    // A list box without a current row may report a number outside the range, and such a click
    // changes nothing.
    if (row < 0 || row >= int(m_listed.size())) return;
    // There is no time limit between the two clicks: clicking the selected row at any later moment
    // confirms it.
    if (row == m_selection) {
        ConfirmWarp();
        return;
    }
    m_selection = row;
    ChoosePortalScroll(m_listed[size_t(row)].identity);
}

bool CUIPortalWarp::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // The first control that takes the release ends the search, and the event counts as
        // handled even if that control has no action below.
        if (!m_controls[i]->OnLButtonUp()) continue;
        switch (int(i)) {
            case kList:
                hud::PlayUiSound("click.wav");
                if (CUIControlListBox* list = List(*this)) OnRowClicked(list->GetCurSel());
                break;
            case kWarpButton:
                hud::PlayUiSound("click.wav");
                ConfirmWarp();
                break;
            case kClose1:
            case kClose2:
                hud::PlayUiSound("click.wav");
                if (m_manager) m_manager->CloseWindow(kWindowId);
                break;
            default: break;
        }
        return true;
    }
    return false;
}
