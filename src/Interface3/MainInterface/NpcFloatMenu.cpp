/*
 * Builds a context menu for a siege entity and carries out the entry picked from it. ShowFor
 * chooses the menu by the kind of key; each menu starts with Begin, which resets the old one and
 * stores the entity as a target, then adds its entries and opens the window. On a click
 * OnLButtonUp passes the entry id to RunEntry, which works from the stored target and, for
 * add-ons, from m_buildings. Ids and stored data therefore have to come from the same menu.
 */
#include "Interface3/MainInterface/NpcFloatMenu.h"
#include "utility/ScreenIds.h"
#include "Actor/SceneGraph.h"
#include "utility/LittleEndian.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityObject.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastle.h"
#include "quest/SiegeCastleTable.h"

namespace {

constexpr int kItemHeight = 19, kNarrowItem = 92, kWideItem = 200;
constexpr size_t kMaxNameLength = 255;
constexpr int kBuildingTexts[] = {5614, 5615, 5616};  // remove, replace, raise

// Null without the script manager, and for a type word whose script is not a siege building's.
const CSiegeBuildingScript* SiegeScript(uint32_t typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return scripts ? dynamic_cast<const CSiegeBuildingScript*>(scripts->FindScript(typeWord)) : nullptr;
}

// The first status above current, up to the top one, that the building's status group defines.
int NextStatus(const SiegeCastleTable& table, const SiegeBuildingEntry& building) {
    // Statuses the group leaves out are skipped: from 2, with 3 and 4 undefined and 5 defined, the
    // result is 5. 0 means nothing higher, also for a building without a group, and callers then
    // change nothing.
    const SiegeBuildingStatusGroup* group = table.FindBuildingGroup(building.typeWord);
    for (int status = building.status + 1; group && status <= CNpcFloatMenu::kTopStatus; ++status)
        if (group->HasStatus(status)) return status;
    return 0;
}

}  // namespace

CNpcFloatMenu::CNpcFloatMenu(CUIMgr* manager, int x, int y, int width, int height)
    : CUIFloatMenuBase(manager, kWindowId, x, y, width, height) {}

void CNpcFloatMenu::Clear() {
    CUIFloatMenuBase::Clear();
    if (CUIMgr* ui = GetManager()) ui->CloseWindow(kWindowId);
    m_shown = false;
    m_castleBinder = m_subBuildingBinder = m_building = Target{};
    m_buildings.clear();
}

bool CNpcFloatMenu::Begin(const EntityObjectClass* entity, Target& target, int itemWidth) {
    // This has to come before the target is filled, because Clear empties all three targets,
    // including the one passed in. It also removes an earlier menu when editing is not allowed.
    Clear();
    if (!SiegeBuildings::LocalEditing()) return false;
    // Key and placement are copied, so the menu does not depend on the entity still existing when
    // an entry is chosen. Without an entity the target stays unset and the later action is
    // refused.
    if (entity) target = Target{true, entity->key, entity->position, entity->angles};
    SetItemSize(itemWidth, kItemHeight);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    SetPosition(x, y);
    return true;
}

void CNpcFloatMenu::Open() {
    if (CUIMgr* ui = GetManager()) ui->OpenWindow(kWindowId, 0);
    m_shown = true;
}

void CNpcFloatMenu::ShowCastleTypeMenu(const EntityObjectClass* binder) {
    if (!Begin(binder, m_castleBinder, kNarrowItem)) return;
    AddItem(kKeep, "Keep");
    AddItem(kFortress, "Fortress");
    AddItem(kCastle, "Castle");
    Open();
}

void CNpcFloatMenu::ShowAttackerCastleMenu(const EntityObjectClass* binder) {
    if (!Begin(binder, m_castleBinder, kNarrowItem)) return;
    AddItem(kAttackerCastle, "AttackerCastle");
    Open();
}

void CNpcFloatMenu::ShowBuildingMenu(const EntityObjectClass* building) {
    if (!Begin(building, m_building, kNarrowItem)) return;
    for (int i = 0; i < 3; ++i) AddItem(kRemove + i, hud::GameText(kBuildingTexts[i]));
    Open();
}

void CNpcFloatMenu::ShowSubBuildingMenu(const EntityObjectClass* binder) {
    if (!Begin(binder, m_subBuildingBinder, kWideItem)) return;
    int castleIndex = 0, slot = 0;
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    std::vector<uint32_t> candidates;
    if (table && binder && SiegeBuildings::GetSubBuildingBinderValues(binder->key, castleIndex, slot))
        table->ListBuildableAddOns(castleIndex, candidates);
    // Only the add-on buildings are offered; entries count them alone.
    for (uint32_t typeWord : candidates) {
        const CSiegeBuildingScript* script = SiegeScript(typeWord);
        if (!script || script->BuildingType != SiegeBuildings::kAddonBuilding) continue;
        // The id is 100 plus the position the type word is about to take in m_buildings, so
        // AddItem has to run before push_back. Skipped candidates leave no gap: the third add-on
        // offered gets id 102 and index 2.
        AddItem(kFirstAddOn + int(m_buildings.size()), script->Name.substr(0, kMaxNameLength));
        m_buildings.push_back(typeWord);
    }
    Open();
}

void CNpcFloatMenu::ShowFor(const EntityObjectClass* entity) {
    if (!entity) return;
    const EntityKey& key = entity->key;
    if (SiegeBuildings::IsCastleBinder(key)) {
        // The attacker's binder is tested inside the castle binder case, since it would otherwise
        // get the general castle menu.
        if (SiegeBuildings::IsAttCastleBinder(key)) ShowAttackerCastleMenu(entity);
        else ShowCastleTypeMenu(entity);
    } else if (SiegeBuildings::IsSubBuildingBinder(key)) {
        ShowSubBuildingMenu(entity);
    } else if (SiegeBuildings::IsCastleStructure(key)) {
        ShowBuildingMenu(entity);
    }
}

bool CNpcFloatMenu::OnLButtonUp() {
    if (!m_shown) return false;
    const int id = TakeClickedId();
    return id != -1 && RunEntry(id);
}

// The id ranges tell the menus apart: 22 to 25 become castle kinds 1 to 4, 100 to 200 index the
// add-on list, 201 to 203 change a building. An add-on or building entry without its target counts
// as handled but leaves the window open.
bool CNpcFloatMenu::RunEntry(int id) {
    if (!m_shown) return false;
    if (id >= kKeep && id <= kAttackerCastle) {
        CreateCastle(id - kKeep + 1);
    } else if (id >= kFirstAddOn && id < kRemove) {
        if (!m_subBuildingBinder.set) return true;
        BuildAddOn(size_t(id - kFirstAddOn));
    } else if (id >= kRemove && id <= kRaise) {
        if (!m_building.set) return true;
        ChangeBuilding(id);
    }
    if (CUIMgr* ui = GetManager()) ui->CloseWindow(kWindowId);
    return true;
}

// The castle stands where its binder does: the binder gives the definition, then the castle is added.
void CNpcFloatMenu::CreateCastle(int kind) const {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    const EntityKey& key = m_castleBinder.key;
    if (!table || !m_castleBinder.set || !SiegeBuildings::IsCastleBinder(key)) return;
    table->AddBinderDefinition(key, m_castleBinder.position, m_castleBinder.angles);
    table->AddCastle(SiegeBuildings::GetCastleBinderValue(key), kind);
}

// Castle and slot are read again from the stored binder key, so the list index is all that the
// entry id has to carry.
void CNpcFloatMenu::BuildAddOn(size_t n) const {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    int castleIndex = 0, slot = 0;
    if (!table || n >= m_buildings.size() ||
        !SiegeBuildings::GetSubBuildingBinderValues(m_subBuildingBinder.key, castleIndex, slot))
        return;
    if (SiegeCastle* castle = table->FindCastle(castleIndex)) castle->BuildAddOn(slot, m_buildings[n]);
}

// The key decides what is changed: a castle centre, a door or an add-on. Removing the centre
// removes the whole castle, while the other two lose only the one building. Replacing works on
// add-ons alone; for a centre or a door that entry changes nothing.
void CNpcFloatMenu::ChangeBuilding(int id) const {
    SiegeCastleTable* table = SiegeCastleTable::GetInstance();
    if (!table) return;
    const EntityKey& key = m_building.key;
    int castleIndex = 0, index = 0;
    SiegeBuildingEntry entry;
    if (SiegeBuildings::IsCastleCenter(key)) {
        castleIndex = SiegeBuildings::GetCastleCenterIndex(key);
        if (id == kRemove) {
            table->RemoveCastle(castleIndex);
        } else if (id == kRaise) {
            SiegeCastle* castle = table->FindCastle(castleIndex);
            if (castle && castle->GetCenter(entry))
                if (const int status = NextStatus(*table, entry)) castle->SetCenterStatus(status);
        }
    } else if (SiegeBuildings::GetCastleDoorIndex(key, castleIndex, index)) {
        SiegeCastle* castle = table->FindCastle(castleIndex);
        if (!castle) return;
        if (id == kRemove) {
            castle->RemoveDoor(index);
        } else if (id == kRaise && castle->GetDoorInfo(index, entry)) {
            if (const int status = NextStatus(*table, entry)) castle->SetDoorStatus(index, status);
        }
    } else if (SiegeBuildings::GetAddonBuildingIndex(key, castleIndex, index)) {
        SiegeCastle* castle = table->FindCastle(castleIndex);
        if (!castle) return;
        if (id == kRemove) {
            castle->RemoveAddOn(index);
        } else if (id == kReplace) {
            // The next type is looked up before anything is removed, so an add-on with no higher
            // level (0) stays as it is. The old one then goes before the new one is built at the
            // same index.
            if (const uint32_t next = table->GetNextLevelType(key.type)) {
                castle->RemoveAddOn(index);
                castle->BuildAddOn(index, next);
            }
        } else if (id == kRaise && castle->GetAddOnInfo(index, entry)) {
            if (const int status = NextStatus(*table, entry)) castle->SetAddOnStatus(index, status);
        }
    }
}

void CNpcFloatMenu::OnModelChanged(int change) {
    if (change != screens::kSiegeMenuAsked) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    // The record starts with the entity key as two little-endian 32-bit words, hence at least 8
    // bytes. If the scene no longer holds that entity, no menu opens.
    if (kept.size() < 8 || !g_pSceneGraph) return;
    if (EntityObjectClass* building = g_pSceneGraph->FindEntity(NuvorID2(le::U32(kept.data()), le::U32(kept.data() + 4))))
        ShowFor(building);
}
