#pragma once
// One active siege castle as the server describes it: its center, gates (doors) and add-on
// buildings with their statuses. A status change is taken only when the building's status group
// knows the status; every change is told to the table's event processor.
#include "quest/SiegeCastleEvents.h"

#include <cstdint>
#include <map>
#include <vector>

class SiegeCastleTable;

struct SiegeBuildingEntry {
    uint32_t typeWord = 0;
    uint32_t id = 0;
    int32_t status = 0;
};

class SiegeCastle {
public:
    SiegeCastle(SiegeCastleTable* table, int32_t globalIndex, int32_t castleType)
        : m_table(table), m_globalIndex(globalIndex), m_castleType(castleType) {}

    int32_t GetGlobalIndex() const { return m_globalIndex; }
    int32_t GetCastleType() const { return m_castleType; }
    bool HasCenter() const { return m_hasCenter; }
    void SetCenter(const SiegeBuildingEntry& center);
    const SiegeBuildingEntry& GetCenter() const { return m_center; }

    bool SetCenterStatus(int32_t status);
    bool AddDoor(int32_t index, const SiegeBuildingEntry& door);
    bool SetDoorStatus(int32_t index, int32_t status);
    bool RemoveDoor(int32_t index);
    bool BuildAddOn(int32_t index, uint32_t typeWord, uint32_t id);
    bool SetAddOnStatus(int32_t index, int32_t status);
    bool RemoveAddOn(int32_t index);
    bool GetDoorInfo(int32_t index, SiegeBuildingEntry& out) const;
    bool GetAddOnInfo(int32_t index, SiegeBuildingEntry& out) const;
    // The gates and add-ons by ascending index (the status record lists them so).
    const std::map<int32_t, SiegeBuildingEntry>& Doors() const { return m_doors; }
    const std::map<int32_t, SiegeBuildingEntry>& AddOns() const { return m_addOns; }

    // The castle's warp points of key (1 inside the castle, 2 outside) in the world, each on the
    // terrain or, where there is none, at the castle origin's height. False when its template has
    // no such list.
    bool GetWarpPoints(uint32_t key, std::vector<SiegeVec3>& out) const;

    uint32_t ownerGuildId = 0;
    bool visible = false;  // the player is near: its buildings are shown
    SiegeVec3 origin;    // the castle's place in the world
    SiegeVec3 rotation;  // and its turn

private:
    bool KnowsStatus(uint32_t typeWord, int32_t status) const;
    SiegeCastleInstance_EventProcessor* Events() const;

    SiegeCastleTable* m_table;
    int32_t m_globalIndex;
    int32_t m_castleType;
    bool m_hasCenter = false;
    SiegeBuildingEntry m_center;
    std::map<int32_t, SiegeBuildingEntry> m_doors;
    std::map<int32_t, SiegeBuildingEntry> m_addOns;
};

// The kind of a siege building key by its template's building type (kind 50 only; a key without
// template is no siege building): 3 the castle center, 4-13 the doors, 15 the add-ons.
class EntityScriptManager;
bool IsCastleCenter(const EntityScriptManager* scripts, uint32_t typeWord);
bool IsCastleDoor(const EntityScriptManager* scripts, uint32_t typeWord);
bool IsAddonBuilding(const EntityScriptManager* scripts, uint32_t typeWord);
// Id bits 0-7: the global castle index of a center; a door's or add-on's own index, with bits 8-15
// its castle's global index.
inline int32_t GetCastleCenterIndex(uint32_t id) { return int32_t(id & 0xFF); }
inline void GetBuildingIndex(uint32_t id, int32_t& castleIndex, int32_t& index) {
    castleIndex = int32_t((id >> 8) & 0xFF);
    index = int32_t(id & 0xFF);
}
