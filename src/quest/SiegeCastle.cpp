/*
 * Keeps one castle's center, doors, binders and add-ons as records and passes changes to them on
 * to the table's event processor. Init must come first, since it stores the place, type and index
 * from which later placements and ids are worked out. The calls that set a status, remove a door
 * or handle add-ons do nothing without a center, while CreateDoors doesn't ask for one. Records
 * change whether or not the castle is visible; Show makes the entities later from what the records
 * hold.
 */
#include "quest/SiegeCastle.h"

#include "quest/SiegeCastleTable.h"

SiegeCastleInstance_EventProcessor* SiegeCastle::Events() const {
    return m_table ? m_table->GetEventProcessor() : nullptr;
}

bool SiegeCastle::KnowsStatus(uint32_t typeWord, int32_t status) const {
    const SiegeBuildingStatusGroup* group = m_table ? m_table->FindBuildingGroup(typeWord) : nullptr;
    return group && group->HasStatus(status);
}

// The offset is added to a terrain height only; the fallback comes back as given. With ground at
// 12.5, offset 3 and fallback 10 the result is 15.5, or 10 where there is no terrain.
float SiegeCastle::GroundHeight(const SiegeVec3& at, float fallback, int32_t offset) const {
    SeigeCastleCalculateHelper* helper = m_table ? m_table->GetCalculateHelper() : nullptr;
    SiegeVec3 point = at;
    if (helper && helper->SnapToTerrain(point)) return point.y + float(offset);
    return fallback;
}

bool SiegeCastle::Place(const SiegePlacement& placement, Role role, SiegeVec3& position, SiegeVec3& turn) const {
    SeigeCastleCalculateHelper* helper = m_table ? m_table->GetCalculateHelper() : nullptr;
    position = placement.position;
    if (helper) helper->CastleToWorld(origin, rotation, position);
    SiegeVec3 ground = position;
    const bool onTerrain = helper && helper->SnapToTerrain(ground);
    // Off the terrain a fixed building takes the castle origin's height without its offset, while
    // a binder keeps the height that came from the conversion.
    if (onTerrain) position.y = ground.y + float(placement.heightOffset);
    else if (role == Role::Fixed) position.y = origin.y;
    if (role == Role::Binder) {
        // A binder's turn is the template's minus the castle's, with x and z cleared; other roles
        // add the castle's. With 1.0 in the template and a castle turned by 0.25, a binder gets
        // 0.75 and a door 1.25.
        turn = SiegeVec3{0.0f, placement.rotation.y - rotation.y, 0.0f};
    } else {
        turn = placement.rotation;
        turn.y = placement.rotation.y + rotation.y;
    }
    return onTerrain;
}

void SiegeCastle::Init(int32_t castleType, const SiegeVec3& at, const SiegeVec3& turn, int32_t globalIndex,
                       const SiegeBuildingKey& baseKey) {
    m_castleType = castleType;
    origin = at;
    rotation = turn;
    m_globalIndex = globalIndex;
    m_baseKey = baseKey;
    // Place reads origin and rotation and the ids need the index, so the fields above are stored
    // first. Without a template they stay stored and no binder is made.
    const CastleTemplate* castle = m_table ? m_table->FindTemplate(castleType) : nullptr;
    if (!castle) return;
    for (const auto& [index, placement] : castle->binders) {
        SiegeBuildingEntry binder;
        binder.typeWord = placement.typeWord;
        binder.id = BuildingId(placement.typeWord, index, globalIndex);
        binder.heightOffset = placement.heightOffset;
        Place(placement, Role::Binder, binder.position, binder.rotation);
        m_binders[index] = binder;
    }
}

bool SiegeCastle::CreateCenter() {
    const CastleTemplate* castle = m_table ? m_table->FindTemplate(m_castleType) : nullptr;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (HasCenter() || !castle || !castle->hasMain || !events) return false;
    Place(castle->main, Role::Fixed, m_mainPosition, m_mainRotation);
    m_mainStatus = 1;
    m_mainHeightOffset = castle->main.heightOffset;
    // A nonzero type word is what HasCenter tests, and CenterKey below reads both words, so they
    // are set before the processor is called. Castle type 1 with global index 5 gives type word
    // 0x3200C8 and id 0xC0C80005.
    m_mainTypeWord = CenterTypeWord(m_castleType);
    m_mainId = CenterId(m_castleType, m_globalIndex);
    events->RemoveBuilding(m_baseKey);
    if (visible) events->CreateBuilding(CenterKey(), m_mainPosition, m_mainRotation, 1);
    events->OnCenterCreated(this);
    return true;
}

void SiegeCastle::RemoveCenter() {
    if (!HasCenter()) return;
    // The processor is told while the center's record is still whole, because CenterKey and a
    // handler that asks GetCenter need it; the fields are cleared last.
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        events->OnCenterRemoving(this);
        if (visible) events->RemoveBuilding(CenterKey());
        events->CreateBuilding(m_baseKey, origin, rotation, 0);  // the base comes back
    }
    m_mainTypeWord = m_mainId = 0;
    m_mainStatus = m_mainHeightOffset = 0;
    m_mainPosition = m_mainRotation = SiegeVec3{};
}

bool SiegeCastle::CreateDoors() {
    const CastleTemplate* castle = m_table ? m_table->FindTemplate(m_castleType) : nullptr;
    if (!castle) return false;
    bool allNew = true;
    for (const auto& [index, placement] : castle->doors) {
        SiegeBuildingEntry door;
        door.typeWord = placement.typeWord;
        door.id = BuildingId(placement.typeWord, index, m_globalIndex);
        // Reads the castle index back out of the id. An index above 255 spills over its eight
        // bits: 300 comes back as 44, and the call ends with false. Doors added earlier in the
        // loop stay.
        if (int32_t((door.id >> 8) & 0xFFu) != m_globalIndex) return false;
        if (m_doors.count(index)) {
            // A door already standing keeps its status and place; only the result tells that it
            // was skipped.
            allNew = false;
            continue;
        }
        door.status = 4;
        door.heightOffset = placement.heightOffset;
        Place(placement, Role::Fixed, door.position, door.rotation);
        m_doors[index] = door;
        if (visible)
            if (SiegeCastleInstance_EventProcessor* events = Events())
                events->CreateBuilding(door.Key(), door.position, door.rotation, 4);
    }
    return allNew;
}

bool SiegeCastle::SetCenterStatus(int32_t status) {
    if (!HasCenter()) return false;
    const int32_t old = m_mainStatus;
    // Stored before the group is asked: a status the group doesn't know returns false and raises
    // no event, yet stays in the record that Show later uses. Doors and add-ons work the same way.
    m_mainStatus = status;
    if (!KnowsStatus(m_mainTypeWord, status)) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (visible) events->SetBuildingStatus(CenterKey(), status);
        events->OnCenterStatus(this, old, status);
    }
    return true;
}

bool SiegeCastle::SetDoorStatus(int32_t index, int32_t status) {
    auto it = m_doors.find(index);
    if (!HasCenter() || it == m_doors.end()) return false;
    const int32_t old = it->second.status;
    it->second.status = status;
    if (!KnowsStatus(it->second.typeWord, status)) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (visible) events->SetBuildingStatus(it->second.Key(), status);
        events->OnDoorStatus(this, index, old, status);
    }
    return true;
}

bool SiegeCastle::RemoveDoor(int32_t index) {
    auto it = m_doors.find(index);
    if (!HasCenter() || it == m_doors.end()) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        events->OnDoorRemoving(this, index);
        if (visible) events->RemoveBuilding(it->second.Key());
    }
    m_doors.erase(it);
    return true;
}

bool SiegeCastle::BuildAddOn(int32_t index, uint32_t typeWord) {
    if (!HasCenter() || m_addOns.count(index)) return false;
    SiegeBuildingEntry addOn;
    const auto binder = m_binders.find(index);
    if (binder != m_binders.end()) {  // without a binder the add-on stands at the origin
        addOn.position = binder->second.position;
        addOn.rotation = binder->second.rotation;
        addOn.heightOffset = binder->second.heightOffset;
    }
    addOn.typeWord = typeWord;
    addOn.id = BuildingId(typeWord, index, m_globalIndex);
    addOn.status = 1;
    // The entry goes in before the events: OnAddOnBuilt in the client's processor reads it back
    // through GetAddOnInfo, and it also needs the entity that CreateBuilding has just made.
    m_addOns[index] = addOn;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (visible) {
            // The add-on takes the binder's spot, so the binder's entity leaves first. The
            // binder's record stays, and RemoveAddOn uses it to bring the binder back.
            if (binder != m_binders.end()) events->RemoveBuilding(binder->second.Key());
            events->CreateBuilding(addOn.Key(), addOn.position, addOn.rotation, 1);
        }
        events->OnAddOnBuilt(this, index, typeWord);
    }
    return true;
}

bool SiegeCastle::RemoveAddOn(int32_t index) {
    auto it = m_addOns.find(index);
    if (!HasCenter() || it == m_addOns.end()) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (visible) {
            events->RemoveBuilding(it->second.Key());
            const auto binder = m_binders.find(index);
            if (binder != m_binders.end())
                events->CreateBuilding(binder->second.Key(), binder->second.position, binder->second.rotation, 0);
        }
        events->OnAddOnRemoved(this, index);
    }
    m_addOns.erase(it);
    return true;
}

bool SiegeCastle::SetAddOnStatus(int32_t index, int32_t status) {
    auto it = m_addOns.find(index);
    if (!HasCenter() || it == m_addOns.end()) return false;
    const int32_t old = it->second.status;
    it->second.status = status;
    if (!KnowsStatus(it->second.typeWord, status)) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (visible) events->SetBuildingStatus(it->second.Key(), status);
        events->OnAddOnStatus(this, index, old, status);
    }
    return true;
}

void SiegeCastle::ClearCastle() {
    // The index lists are copies, which matters because RemoveDoor and RemoveAddOn erase from the
    // maps. The center goes last since both refuse to work without it, and binders are hidden
    // after the add-ons because removing a visible add-on brings its binder back.
    for (int32_t index : ListDoorIndices()) RemoveDoor(index);
    for (int32_t index : ListAddOnIndices()) RemoveAddOn(index);
    HideNpcsAndBinders();
    RemoveCenter();
}

void SiegeCastle::ApplyStatus(const SiegeCastleStatusRecord& record) {
    if (record.globalCastleIndex != m_globalIndex || record.castleType != m_castleType) return;
    SetCenterStatus(record.mainStatus);
    for (const SiegeCastleStatusSlot& slot : record.doors) {
        if (slot.active && m_doors.count(slot.index)) SetDoorStatus(slot.index, slot.status);
        else RemoveDoor(slot.index);
    }
    for (const SiegeCastleStatusSlot& slot : record.subBuildings) {
        if (!slot.active || !m_binders.count(slot.index)) continue;
        // Fails without effect when the add-on already stands, leaving its type word as it was;
        // the status on the next line applies to new and old ones alike.
        BuildAddOn(slot.index, slot.typeWord);
        SetAddOnStatus(slot.index, slot.status);
    }
}

void SiegeCastle::ShowNpcsAndBinders() {
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events || !visible) return;
    events->OnShowNpcs(this);
    for (const auto& [index, binder] : m_binders) events->CreateBuilding(binder.Key(), binder.position, binder.rotation, 0);
}

void SiegeCastle::HideNpcsAndBinders() {
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    events->OnHideNpcs(this);
    for (const auto& [index, binder] : m_binders) events->RemoveBuilding(binder.Key());
}

void SiegeCastle::Show() {
    // Set before OnShowNpcs runs, because the client's handler returns at once for a castle that
    // isn't visible.
    visible = true;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    if (HasCenter()) {
        // Heights are taken again from the terrain at each showing. The center goes first, since
        // its height is the fallback for the doors, add-ons and binders below.
        m_mainPosition.y = GroundHeight(m_mainPosition, origin.y, m_mainHeightOffset);
        events->CreateBuilding(CenterKey(), m_mainPosition, m_mainRotation, m_mainStatus);
    }
    events->OnShowNpcs(this);
    auto create = [&](SiegeBuildingEntry& entry) {
        entry.position.y = GroundHeight(entry.position, m_mainPosition.y, entry.heightOffset);
        events->CreateBuilding(entry.Key(), entry.position, entry.rotation, entry.status);
    };
    for (auto& [index, door] : m_doors) create(door);
    for (auto& [index, addOn] : m_addOns) create(addOn);
    for (auto& [index, binder] : m_binders)
        if (!m_addOns.count(index)) create(binder);
}

void SiegeCastle::Hide() {
    // Only the entities go; the records keep their statuses, and a later Show makes the buildings
    // again with them.
    visible = false;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    for (const auto& [index, binder] : m_binders)
        if (!m_addOns.count(index)) events->RemoveBuilding(binder.Key());
    for (const auto& [index, addOn] : m_addOns) events->RemoveBuilding(addOn.Key());
    for (const auto& [index, door] : m_doors) events->RemoveBuilding(door.Key());
    events->OnHideNpcs(this);
    if (HasCenter()) events->RemoveBuilding(CenterKey());
}

bool SiegeCastle::GetCenter(SiegeBuildingEntry& out) const {
    if (!HasCenter()) return false;
    // Filled by position, so the order must match the fields of SiegeBuildingEntry; swapping type
    // word and id would still compile.
    out = SiegeBuildingEntry{m_mainTypeWord, m_mainId, m_mainStatus, m_mainPosition, m_mainRotation, m_mainHeightOffset};
    return true;
}

namespace {
bool Lookup(const std::map<int32_t, SiegeBuildingEntry>& from, int32_t index, SiegeBuildingEntry& out) {
    auto it = from.find(index);
    if (it == from.end()) return false;
    out = it->second;
    return true;
}
std::vector<int32_t> Indices(const std::map<int32_t, SiegeBuildingEntry>& from) {
    std::vector<int32_t> out;
    for (const auto& entry : from) out.push_back(entry.first);
    return out;
}
}  // namespace

bool SiegeCastle::GetDoorInfo(int32_t index, SiegeBuildingEntry& out) const { return Lookup(m_doors, index, out); }
bool SiegeCastle::GetAddOnInfo(int32_t index, SiegeBuildingEntry& out) const { return Lookup(m_addOns, index, out); }
bool SiegeCastle::GetBinderPlacement(int32_t index, SiegeBuildingEntry& out) const {
    return Lookup(m_binders, index, out);
}
std::vector<int32_t> SiegeCastle::ListDoorIndices() const { return Indices(m_doors); }
std::vector<int32_t> SiegeCastle::ListAddOnIndices() const { return Indices(m_addOns); }

bool SiegeCastle::GetNpcPlacements(std::vector<SiegePlacement>& out) const {
    const CastleTemplate* castle = m_table ? m_table->FindTemplate(m_castleType) : nullptr;
    if (!castle) return false;
    bool all = true;
    for (const SiegePlacement& npc : castle->npcs) {
        SiegePlacement placed = npc;
        // Place stands left of the && so that it runs for each NPC; the other way round, the first
        // failure would leave the later ones unplaced. Results are added to out without clearing
        // it.
        all = Place(npc, Role::Fixed, placed.position, placed.rotation) && all;
        out.push_back(placed);
    }
    return all;
}

bool SiegeCastle::GetWarpPoints(uint32_t key, std::vector<SiegeVec3>& out) const {
    const CastleTemplate* castle = m_table ? m_table->FindTemplate(m_castleType) : nullptr;
    if (!castle) return false;
    const auto list = castle->warpPoints.find(key);
    if (list == castle->warpPoints.end()) return false;
    SeigeCastleCalculateHelper* helper = m_table->GetCalculateHelper();
    // Each point is a copy, so the template's own list stays in castle coordinates for the next
    // call.
    for (SiegeVec3 point : list->second) {
        if (helper) helper->CastleToWorld(origin, rotation, point);
        point.y = GroundHeight(point, origin.y, 0);
        out.push_back(point);
    }
    return true;
}
