#include "quest/SiegeCastle.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "quest/SiegeCastleTable.h"

namespace {

int32_t BuildingType(const EntityScriptManager* scripts, uint32_t typeWord) {
    if (!scripts || (typeWord >> 16) != 50) return 0;
    const auto* script = dynamic_cast<const CSiegeBuildingScript*>(scripts->FindScript(typeWord));
    return script ? script->BuildingType : 0;
}

}  // namespace

bool IsCastleCenter(const EntityScriptManager* scripts, uint32_t typeWord) { return BuildingType(scripts, typeWord) == 3; }
bool IsCastleDoor(const EntityScriptManager* scripts, uint32_t typeWord) {
    const int32_t type = BuildingType(scripts, typeWord);
    return type >= 4 && type <= 13;
}
bool IsAddonBuilding(const EntityScriptManager* scripts, uint32_t typeWord) {
    return BuildingType(scripts, typeWord) == 15;
}

SiegeCastleInstance_EventProcessor* SiegeCastle::Events() const {
    return m_table ? m_table->GetEventProcessor() : nullptr;
}

bool SiegeCastle::KnowsStatus(uint32_t typeWord, int32_t status) const {
    const SiegeBuildingStatusGroup* group = m_table ? m_table->FindBuildingGroup(typeWord) : nullptr;
    return group && group->HasStatus(status);
}

void SiegeCastle::SetCenter(const SiegeBuildingEntry& center) {
    m_center = center;
    m_hasCenter = true;
}

bool SiegeCastle::SetCenterStatus(int32_t status) {
    if (!m_hasCenter) return false;
    const int32_t old = m_center.status;
    m_center.status = status;
    if (!KnowsStatus(m_center.typeWord, status)) return false;
    if (auto* events = Events()) events->OnCenterStatus(this, old, status);
    return true;
}

bool SiegeCastle::AddDoor(int32_t index, const SiegeBuildingEntry& door) {
    if (!m_hasCenter || m_doors.count(index)) return false;
    m_doors[index] = door;
    return true;
}

bool SiegeCastle::SetDoorStatus(int32_t index, int32_t status) {
    auto it = m_doors.find(index);
    if (!m_hasCenter || it == m_doors.end()) return false;
    const int32_t old = it->second.status;
    it->second.status = status;
    if (!KnowsStatus(it->second.typeWord, status)) return false;
    if (auto* events = Events()) events->OnDoorStatus(this, index, old, status);
    return true;
}

bool SiegeCastle::RemoveDoor(int32_t index) {
    auto it = m_doors.find(index);
    if (!m_hasCenter || it == m_doors.end()) return false;
    if (auto* events = Events()) events->OnDoorRemoving(this, index);
    m_doors.erase(it);
    return true;
}

bool SiegeCastle::BuildAddOn(int32_t index, uint32_t typeWord, uint32_t id) {
    if (!m_hasCenter || m_addOns.count(index)) return false;
    m_addOns[index] = SiegeBuildingEntry{typeWord, id, 1};
    if (auto* events = Events()) events->OnAddOnBuilt(this, index, typeWord);
    return true;
}

bool SiegeCastle::SetAddOnStatus(int32_t index, int32_t status) {
    auto it = m_addOns.find(index);
    if (!m_hasCenter || it == m_addOns.end()) return false;
    const int32_t old = it->second.status;
    it->second.status = status;
    if (!KnowsStatus(it->second.typeWord, status)) return false;
    if (auto* events = Events()) events->OnAddOnStatus(this, index, old, status);
    return true;
}

bool SiegeCastle::RemoveAddOn(int32_t index) {
    auto it = m_addOns.find(index);
    if (!m_hasCenter || it == m_addOns.end()) return false;
    if (auto* events = Events()) events->OnAddOnRemoved(this, index);
    m_addOns.erase(it);
    return true;
}

bool SiegeCastle::GetDoorInfo(int32_t index, SiegeBuildingEntry& out) const {
    auto it = m_doors.find(index);
    if (it == m_doors.end()) return false;
    out = it->second;
    return true;
}

bool SiegeCastle::GetAddOnInfo(int32_t index, SiegeBuildingEntry& out) const {
    auto it = m_addOns.find(index);
    if (it == m_addOns.end()) return false;
    out = it->second;
    return true;
}

bool SiegeCastle::GetWarpPoints(uint32_t key, std::vector<SiegeVec3>& out) const {
    const CastleTemplate* castle = m_table ? m_table->FindTemplate(m_castleType) : nullptr;
    if (!castle) return false;
    const auto list = castle->warpPoints.find(key);
    if (list == castle->warpPoints.end()) return false;
    SeigeCastleCalculateHelper* helper = m_table->GetCalculateHelper();
    for (SiegeVec3 point : list->second) {
        if (helper) helper->CastleToWorld(origin, rotation, point);
        if (!helper || !helper->SnapToTerrain(point)) point.y = origin.y;
        out.push_back(point);
    }
    return true;
}
