#pragma once
// One active siege castle as the server describes it: its center, gates (doors), the binders on
// which add-ons can stand and the add-ons themselves, each placed in the world from its castle
// type's template. A status change is taken only when the building's status group knows the
// status; every building that must appear, change or go is told to the table's event processor.
#include "quest/SiegeCastleEvents.h"

#include <cstdint>
#include <map>
#include <vector>

class SiegeCastleTable;
struct SiegePlacement;
struct SiegeCastleStatusRecord;

// position and rotation are world values.
struct SiegeBuildingEntry {
    uint32_t typeWord = 0;
    uint32_t id = 0;
    int32_t status = 0;
    SiegeVec3 position;
    SiegeVec3 rotation;
    int32_t heightOffset = 0;
    SiegeBuildingKey Key() const { return SiegeBuildingKey{typeWord, id}; }
};

class SiegeCastle {
public:
    explicit SiegeCastle(SiegeCastleTable* table) : m_table(table) {}

    // The ids the castle gives its buildings: a center's carries the castle type and the global
    // index; a door's, binder's or add-on's the low 14 bits of its type word, the castle index
    // (bits 8-15) and its own index (bits 0-7).
    static uint32_t CenterTypeWord(int32_t castleType) { return 0x3200C7u + uint32_t(castleType); }
    static uint32_t CenterId(int32_t castleType, int32_t globalIndex) {
        return 0xC0000000u | ((uint32_t(castleType + 199) << 16) + uint32_t(globalIndex));
    }
    static uint32_t BuildingId(uint32_t typeWord, int32_t index, int32_t globalIndex) {
        return ((typeWord | 0xC000u) << 16) + (uint32_t(index) | (uint32_t(globalIndex) << 8));
    }

    // Stores the castle's place and base building; with a template every template binder becomes
    // a binder entry of status 0 in its world placement.
    void Init(int32_t castleType, const SiegeVec3& origin, const SiegeVec3& rotation, int32_t globalIndex,
              const SiegeBuildingKey& baseKey);
    bool CreateCenter();
    void RemoveCenter();
    bool CreateDoors();
    bool SetCenterStatus(int32_t status);
    bool SetDoorStatus(int32_t index, int32_t status);
    bool RemoveDoor(int32_t index);
    bool BuildAddOn(int32_t index, uint32_t typeWord);
    bool RemoveAddOn(int32_t index);
    bool SetAddOnStatus(int32_t index, int32_t status);
    void ClearCastle();
    // A 332-byte status record of this castle (index and type must match; others change nothing).
    void ApplyStatus(const SiegeCastleStatusRecord& record);
    void ShowNpcsAndBinders();
    void HideNpcsAndBinders();
    // The player came near (or went away): every building is made (or removed) by the processor.
    void Show();
    void Hide();

    bool HasCenter() const { return m_mainTypeWord != 0; }
    bool GetCenter(SiegeBuildingEntry& out) const;
    bool GetDoorInfo(int32_t index, SiegeBuildingEntry& out) const;
    bool GetAddOnInfo(int32_t index, SiegeBuildingEntry& out) const;
    std::vector<int32_t> ListDoorIndices() const;
    std::vector<int32_t> ListAddOnIndices() const;
    bool GetBinderPlacement(int32_t index, SiegeBuildingEntry& out) const;
    // The castle type's NPCs in world placement (each placement's heightOffset on the ground);
    // true when every one could be placed on the terrain.
    bool GetNpcPlacements(std::vector<SiegePlacement>& out) const;
    // The castle's warp points of key (1 inside the castle, 2 outside) in the world, each on the
    // terrain or, where there is none, at the castle origin's height. False when its template has
    // no such list.
    bool GetWarpPoints(uint32_t key, std::vector<SiegeVec3>& out) const;

    int32_t GetGlobalIndex() const { return m_globalIndex; }
    int32_t GetCastleType() const { return m_castleType; }
    const SiegeBuildingKey& GetBaseKey() const { return m_baseKey; }
    const std::map<int32_t, SiegeBuildingEntry>& Doors() const { return m_doors; }
    const std::map<int32_t, SiegeBuildingEntry>& AddOns() const { return m_addOns; }
    const std::map<int32_t, SiegeBuildingEntry>& Binders() const { return m_binders; }

    bool visible = false;  // the castle's buildings exist as entities (the player is near)
    uint32_t ownerGuildId = 0;
    SiegeVec3 origin;    // the castle's place in the world
    SiegeVec3 rotation;  // and its turn

private:
    enum class Role { Fixed, Binder };  // fixed: center, doors, NPCs
    // A template placement in the world; false when the terrain had no height there.
    bool Place(const SiegePlacement& placement, Role role, SiegeVec3& position, SiegeVec3& rotationOut) const;
    // The ground height at a world point, else fallback, plus offset.
    float GroundHeight(const SiegeVec3& at, float fallback, int32_t offset) const;
    bool KnowsStatus(uint32_t typeWord, int32_t status) const;
    SiegeCastleInstance_EventProcessor* Events() const;
    SiegeBuildingKey CenterKey() const { return SiegeBuildingKey{m_mainTypeWord, m_mainId}; }

    SiegeCastleTable* m_table;
    std::map<int32_t, SiegeBuildingEntry> m_addOns;
    std::map<int32_t, SiegeBuildingEntry> m_doors;
    uint32_t m_mainTypeWord = 0, m_mainId = 0;
    int32_t m_mainStatus = 0;
    SiegeVec3 m_mainPosition, m_mainRotation;
    int32_t m_mainHeightOffset = 0;
    int32_t m_castleType = 0;
    int32_t m_globalIndex = 0;
    SiegeBuildingKey m_baseKey;
    std::map<int32_t, SiegeBuildingEntry> m_binders;
};
