/*
 * Holds one inventory item for registration on a clicked statue and sends the pair to the slot
 * manager. A click stores the statue's type word and id, and the scene is searched again whenever
 * the statue is needed, so no pointer to it is kept. The item is held by pointer with its inUse
 * flag set; ReleaseItem or an accepted answer ends both together. Update closes the window once
 * distance, selection or the player's condition no longer fit. The answer comes back through
 * OnModelChanged.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarItemRegister.h"

#include "Network/AreaOccupationMessages.h"
#include "Network/ItemUseMessages.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "tables/RegionMgr.h"
#include "Text/FontClass.h"

#include <cmath>

namespace {

// Null while there is no player, so the callers test the result before using it.
NuvorItemSlotManager* RegisterSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Type 0 is the cleared target, so it gives null without asking the scene. Null also means the
// statue has left the scene.
EntityObjectClass* FindStatue(uint32_t type, uint32_t id) {
    SceneGraphClass* scene = g_pSceneGraph;
    return scene && type != 0 ? scene->FindEntity(EntityKey(type, id)) : nullptr;
}

}  // namespace

CUIAreaOccupyGuildWarItemRegister::CUIAreaOccupyGuildWarItemRegister(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Item.ui");
    // The handlers address controls by fixed index, so a layout with any other number of controls
    // keeps the window from being opened.
    if (GetControlCount() != kControls) SetOpenable(false);
}

void CUIAreaOccupyGuildWarItemRegister::OnStatueClicked(uint32_t typeWord, uint32_t id) {
    // The upper 16 bits of the type word are the kind: 0x00470003 >> 16 gives 0x47 and passes.
    // Another kind leaves the stored target as it was.
    if ((typeWord >> 16) != uint32_t(kStatueKind)) return;
    targetType = typeWord, targetId = id;
    EntityObjectClass* statue = FindStatue(typeWord, id);
    CPlayer* player = g_pPlayerEntity;
    if (!statue || !player) return;
    // Each refusal posts its text (the statue's state none) and forgets the statue.
    const auto refuse = [&](int text) {
        // Text 0 is the silent refusal, used when the statue is in the wrong state.
        if (text) hud::ChatLine(hud::GameText(text), 12);
        targetType = targetId = 0;
    };
    // The region's waiting time runs only while the zone clock does (as for attacks there).
    const float waited = player->zoneTimerElapsed;
    // With a limit of 60, an elapsed time of 30 is refused and one of 60 passes. An elapsed time
    // of 0 means the clock is not running, and the test is skipped.
    if (waited > 0.0f && CPlayer::GetRegionTimeLimit(player) > waited) return refuse(70329);
    if (player->guildLevel != kGuildMasterGrade) return refuse(70255);
    const auto* owned = dynamic_cast<const CNuvorStatue*>(statue);
    // The key is tested for being above 0 before the unsigned cast, so a statue without an owner
    // (key 0) does not match a player whose guild id is 0, and a negative key cannot wrap into a
    // valid id.
    if (owned && owned->ownerGuildKey > 0 && uint32_t(owned->ownerGuildKey) == player->GetGuildId()) return refuse(70303);
    // The statue's state word is what the war's notices and its appear give it (4097 while the war
    // runs), not the state of its figure.
    if (!owned || owned->statueValue != kRegisterableState) return refuse(0);
    // The selection has to be made before the window opens: Update compares the selected id with
    // the stored pair and closes the window when they differ.
    if (TargetSelectClass* select = player->GetTargetSelect()) {
        select->SelectTarget(statue);
        select->SetTargetId(EntityKey(typeWord, id));
    }
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!ui) return;
    ui->OpenWindow(20, 0);
    ui->OpenWindow(kWindowId, 0);
    hud::PlayUiSound("openwindow.wav");
}

// A statue that is gone from the scene counts as out of range, which makes Update close the
// window.
bool CUIAreaOccupyGuildWarItemRegister::IsTargetInRange() const {
    const EntityObjectClass* statue = FindStatue(targetType, targetId);
    if (!statue || !g_pPlayerEntity) return false;
    const float dx = statue->position.x - g_pPlayerEntity->position.x, dy = statue->position.y - g_pPlayerEntity->position.y,
                dz = statue->position.z - g_pPlayerEntity->position.z;
    // Height counts too, and the limit itself is still in range: offsets of 600, 0 and 800 give
    // exactly 1000.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kStayDistance;
}

// Returns true only when the window now holds the item. The early refusals are silent; the wrong
// kind or area posts a text.
bool CUIAreaOccupyGuildWarItemRegister::TakeDrop(NuvorItem* item) {
    NuvorItemSlotManager* slots = RegisterSlots();
    if (!item || !slots || slots->IsRequestPending() || item->inven == 0) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The area is taken from where the player stands at the moment of the drop, not from the
    // statue.
    const int area = regions && g_pPlayerEntity ? regions->GetOccupationWarAreaIndex(g_pPlayerEntity->position) : -1;
    // Attribute 79 is compared with the area index: an item carrying 2 is accepted only while the
    // player stands in area 2.
    if (item->GetAttribute(IAT_ITEM_TYPE) != kRegisterItemKind || item->GetAttribute(79) != area) {
        hud::ChatLine(hud::GameText(2135), 6);
        return false;
    }
    // An item already lying in the slot has this flag set, so dropping it again ends here and does
    // not reach the release below.
    if (item->inUse) return false;
    // The slot holds one item. The earlier one loses its mark first, or it would stay in use with
    // nobody left to free it.
    ReleaseItem();
    registeredItem = item;
    item->inUse = true;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    return true;
}

// The item stays held and marked after sending, until the answer decides what becomes of it.
bool CUIAreaOccupyGuildWarItemRegister::Register() {
    if (!registeredItem) {
        hud::ChatLine(hud::GameText(2135), 6);
        return false;
    }
    NuvorItemSlotManager* slots = RegisterSlots();
    return slots && slots->TryRegisterGuildWarItem(targetType, targetId, registeredItem);
}

void CUIAreaOccupyGuildWarItemRegister::OnRegisterResult(int result, const QR_ITEM& record) {
    NuvorItemSlotManager* slots = RegisterSlots();
    if (result != 0) {
        CUIAreaOccupyGuildWarNpcMgr::ShowResult(result);
        ReleaseItem();
        // TakeDrop refuses while a request is pending, so a refused registration has to clear it
        // before another item can be dropped.
        if (slots) slots->ClearPendingRequest();
    } else {
        // The slot manager may delete the item: the window lets go of it first.
        if (registeredItem) registeredItem->inUse = false;
        registeredItem = nullptr;
        if (slots) slots->GuildWarRegisterResult(record);
        hud::ChatLine(hud::GameText(70315), 6);
    }
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

// Update and the notice of a destroyed statue use this deferred close; the close button and the
// register answer close the window at once.
void CUIAreaOccupyGuildWarItemRegister::CloseLater() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

// Does nothing on an empty slot, so the close button and Deactivate can both call it.
void CUIAreaOccupyGuildWarItemRegister::ReleaseItem() {
    if (registeredItem) registeredItem->inUse = false;
    registeredItem = nullptr;
}

bool CUIAreaOccupyGuildWarItemRegister::OnLButtonDown() {
    return hud::PressAndStartDrag(*this, size_t(-1), dragX, dragY);
}

bool CUIAreaOccupyGuildWarItemRegister::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (!control->OnLButtonUp()) {
            // The slot may take a release without reporting a click, which is how a carried item
            // arrives. A refused drop falls through to the next control, and the mouse keeps the
            // item.
            if (int(i) == kItemSlot && control->OnLButtonRelease())
                if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->GetPickedItem())
                    if (TakeDrop(mouse->GetPickedItem())) return true;
            continue;
        }
        switch (int(i)) {
            case kClose: {
                ReleaseItem();
                if (NuvorItemSlotManager* slots = RegisterSlots()) slots->ClearPendingRequest();
                if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
                break;
            }
            case kRegister: Register(); break;
            default: break;
        }
        // The first control that reports a click ends the loop and consumes the release, even one
        // without an action of its own.
        return true;
    }
    return false;
}

bool CUIAreaOccupyGuildWarItemRegister::OnMouseMove() {
    // Hover is worked out anew on each move. The loop has no early exit, so each control learns of
    // the move.
    hover = false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove() && int(i) == kItemSlot) hover = registeredItem != nullptr;
    // The window claims the cursor over it, so a move there reaches no world hover below it.
    return IsMouseInRect();
}

void CUIAreaOccupyGuildWarItemRegister::Update(float seconds) {
    (void)seconds;
    if (!IsActive()) return;
    const CPlayer* player = g_pPlayerEntity;
    TargetSelectClass* select = player ? const_cast<CPlayer*>(player)->GetTargetSelect() : nullptr;
    // Selecting something else, or having no selection object, makes this false and closes the
    // window.
    const bool sameTarget = select && select->GetTargetId() == EntityKey(targetType, targetId);
    if (!IsTargetInRange() || !CanRegister() || !sameTarget) CloseLater();
}

// Update asks this each time, so dying, mounting, hiding or losing the guild grade closes a window
// that is already open.
bool CUIAreaOccupyGuildWarItemRegister::CanRegister() const {
    const CPlayer* player = g_pPlayerEntity;
    const NuvorItemSlotManager* slots = RegisterSlots();
    return player && slots && !player->IsDeadState() && !slots->IsRiding() && !player->skillSlots.IsHidden() &&
           player->guildLevel == kGuildMasterGrade;
}

void CUIAreaOccupyGuildWarItemRegister::Show() {
    ShowImagesAndControls();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    const CUIControlBase* slot = GetControl(kItemSlot);
    if (!registeredItem || !items || !slot) return;
    // The position is read at each draw, so the icon follows the slot when the window is dragged.
    const int x = slot->GetX(), y = slot->GetY();
    if (gfx::Texture* icon = items->GetItemIconTexture(registeredItem))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance()) render->DrawTexture(icon, float(x), float(y), 2);
    // The count is drawn from 2 upwards. For a slot at (100, 200) its rectangle runs from (102,
    // 222) to (132, 232), along the icon's lower edge.
    if (const int stack = registeredItem->GetAttribute(IAT_CUR_STACK); stack > 1)
        if (FontClass* fonts = FontClass::GetInstance())
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, 2, "%d", stack);
    if (hover) items->ShowItemInfo(registeredItem, false, true, false, false, -1, 0);
}

void CUIAreaOccupyGuildWarItemRegister::Deactivate() {
    ReleaseItem();
    if (NuvorItemSlotManager* slots = RegisterSlots()) slots->ClearPendingRequest();
    // A zero type makes FindStatue return null, so nothing done after closing can reach the old
    // statue.
    targetType = targetId = 0;
    hover = false;
    CUIBase::Deactivate();
}

// The register answer is handled even when the window is no longer active, so an accepted item
// record still reaches the slot manager. The destroyed notice matters only to an active window.
void CUIAreaOccupyGuildWarItemRegister::OnModelChanged(int change) {
    // The object being registered on was destroyed: the window goes.
    if (change == itemuse::kWarItemRegistered) {
        const itemuse::WarRegisterAnswer& answer = itemuse::GetWarRegisterAnswer();
        OnRegisterResult(answer.result, answer.record);
        return;
    }
    if (change == areawar::kObjectDestroyed && IsActive() && NuvorID2(targetType, targetId) == GetAreaWarBoard().destroyed)
        CloseLater();
}
