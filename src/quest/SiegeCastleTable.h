#pragma once
// The client's picture of the siege castles: per castle type the building placements and warp
// points, the per-status texts of every siege building type, and the active castles. The table owns
// its event processor and calculate helper and deletes them when cleared.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "quest/SiegeCastle.h"
#include "quest/SiegeCastleEvents.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EntityScriptManager;

// One 44-byte placement record of a ".bei" file.
struct SiegePlacement {
    uint32_t typeWord = 0;
    SiegeVec3 position;  // castle-local
    SiegeVec3 rotation;  // y: heading about the vertical axis
    SiegeVec3 scale;
    int32_t heightOffset = 0;
};

struct CastleTemplate {
    std::vector<SiegePlacement> otherBuildings;
    std::vector<SiegePlacement> npcs;
    std::map<int32_t, SiegePlacement> binders;
    std::map<int32_t, SiegePlacement> doors;
    SiegePlacement main;  // the castle center; scale (1, 1, 1)
    bool hasMain = false;
    std::map<uint32_t, std::vector<SiegeVec3>> warpPoints;  // 1 inside, 2 outside
};

struct SiegeBuildingStatusEntry {
    int32_t status = 0;
    int32_t value = 0;
    std::string textA;  // the building's look in this status
    std::string textB;  // effect played on entering it
    std::string textC;
    std::string textD;
};

// The per-status entries of one building type word.
class SiegeBuildingStatusGroup {
public:
    bool HasStatus(int32_t status) const { return m_entries.count(status) != 0; }
    bool GetEntry(int32_t status, SiegeBuildingStatusEntry& out) const;
    std::map<int32_t, SiegeBuildingStatusEntry>& Entries() { return m_entries; }

private:
    std::map<int32_t, SiegeBuildingStatusEntry> m_entries;
};

// The building status table ("SeigeSubBuildingInfomation.sbi").
class SiegeBuildingInfo {
public:
    const SiegeBuildingStatusGroup* FindGroup(uint32_t typeWord) const;
    // False when the file does not open; a damaged tail keeps the groups read before it.
    bool Load(const std::string& path);
    size_t GroupCount() const { return m_groups.size(); }

private:
    std::map<uint32_t, std::unique_ptr<SiegeBuildingStatusGroup>> m_groups;
};

// The 332-byte castle status record of the status files.
struct SiegeCastleStatusSlot {
    uint8_t active = 0;
    int32_t index = 0;
    uint32_t typeWord = 0;
    int32_t status = 0;
};
struct SiegeCastleStatusRecord {
    static constexpr size_t kSize = 332;
    int32_t globalCastleIndex = 0;
    int32_t castleType = 0;
    int32_t mainStatus = 0;
    SiegeCastleStatusSlot doors[4];
    SiegeCastleStatusSlot subBuildings[16];
    static SiegeCastleStatusRecord Parse(const uint8_t* bytes);  // kSize bytes
    // The record of an active castle: more than 4 gates leave every gate and add-on slot empty.
    static SiegeCastleStatusRecord Of(const SiegeCastle& castle);
    void Write(uint8_t* bytes) const;  // kSize bytes, padding zero
};

struct SiegeCastleDefinition {
    SiegeVec3 origin;
    SiegeVec3 rotation;
    uint32_t baseTypeWord = 0;
    uint32_t baseId = 0;
};

class SiegeCastleTable : public Singleton<SiegeCastleTable> {
public:
    static constexpr const char* kStatusFileName = "SeigeSubBuildingInfomation.sbi";
    static constexpr const char* kNpcFileName = "SiegeBuildingNpcPositionInfo.sni";

    explicit SiegeCastleTable(EntityScriptManager* scripts);
    virtual ~SiegeCastleTable();

    void SetCalculateHelper(SeigeCastleCalculateHelper* helper);            // owned
    void SetEventProcessor(SiegeCastleInstance_EventProcessor* processor);  // owned
    SeigeCastleCalculateHelper* GetCalculateHelper() const { return m_calculateHelper.get(); }
    SiegeCastleInstance_EventProcessor* GetEventProcessor() const { return m_eventProcessor.get(); }

    // Reads the castle folder's files and, with a data folder, the siege tables. A file that does
    // not open is skipped; the rest loads.
    void Load(const std::string& folder, const std::string& dataFolder);
    void LoadCastleType(int type, const std::string& folder, const char* placementName, const char* pointListName);
    // Reads the status records of a local-mode status file; each record whose castle has a
    // definition is applied. Returns the number of records read (0 when the file is absent).
    int LoadLocalStatus(const std::string& path);
    // Writes the active castles' status records to path (the local status file's layout) and a
    // readable copy to path + ".siege_dbg_txt"; false, writing nothing, when either does not open.
    bool DumpState(const std::string& path) const;

    const CastleTemplate* FindTemplate(int castleType) const;
    const SiegeBuildingStatusGroup* FindBuildingGroup(uint32_t typeWord) const;
    // The 28-byte NPC position record of a key; null when none.
    const std::vector<uint8_t>* FindNpcPosition(int32_t key) const;
    const SiegeCastleDefinition* FindDefinition(int32_t globalIndex) const;
    // Text A of a building's status entry; false when the table, group or entry is missing.
    bool GetBuildingStatusText(uint32_t typeWord, int32_t status, std::string& out) const;

    // The active castles. A castle is added only for an index with a definition that is not active
    // yet (null otherwise); removing answers false for an index that is not active.
    SiegeCastle* AddCastle(int32_t globalIndex, int32_t castleType);
    bool RemoveCastle(int32_t globalIndex);
    SiegeCastle* FindCastle(int32_t globalIndex) const;
    // The active castle whose origin lies nearest the point, nearer than 2667520; of equal
    // distances the lower index. Null when none.
    SiegeCastle* FindNearestCastle(const SiegeVec3& point) const;
    static constexpr float kNearestCastleRange = 2667520.0f;
    // Every frame with the local player's position: a castle nearer than 80000 becomes visible (its
    // buildings and NPCs made by the processor), one at 80000 or farther hidden again.
    void UpdateVisibility(const SiegeVec3& player);
    static constexpr float kVisibleRange = 80000.0f;
    // Files the world place of a global castle index (the first of an index stays).
    bool AddDefinition(int32_t globalIndex, const SiegeCastleDefinition& definition) {
        return m_castleDefinitions.emplace(globalIndex, definition).second;
    }
    // A castle stands where its castle binder does: the binder the server shows (kind 50, building
    // type 1 or 2) gives its castle's definition, the binder itself being the base building shown
    // while the castle has no center. False for other keys and for an index already defined.
    bool AddBinderDefinition(const EntityKey& binder, const Vector3& position, const Vector3& angles);
    const EntityScriptManager* GetScripts() const { return m_scripts; }

    // Every castle cleared and deleted (leaving the world); templates and definitions stay.
    void RemoveAllCastles();
    // The type of the same add-on category one level higher; 0 at level 3, without a record or
    // without such a type.
    uint32_t GetNextLevelType(uint32_t typeWord) const;
    // The add-on types the castle's float menu offers for building, in the building tree's order.
    void ListBuildableAddOns(int32_t globalIndex, std::vector<uint32_t>& out) const;
    // Deletes the building status table unless kept, the templates, the helper and the processor.
    void Clear(bool keepStatusTable);

private:
    void LoadNpcPositions(const std::string& path);
    void LoadPlacements(CastleTemplate& castle, const std::string& path);
    void LoadWarpPoints(CastleTemplate& castle, const std::string& path);

    std::map<int, std::unique_ptr<CastleTemplate>> m_castleTemplates;
    std::map<int32_t, SiegeCastleDefinition> m_castleDefinitions;
    std::map<int32_t, std::unique_ptr<SiegeCastle>> m_castles;
    std::unique_ptr<SiegeCastleInstance_EventProcessor> m_eventProcessor;
    std::unique_ptr<SeigeCastleCalculateHelper> m_calculateHelper;
    EntityScriptManager* m_scripts;
    std::unique_ptr<SiegeBuildingInfo> m_buildingInfo;
    std::map<int32_t, std::vector<uint8_t>> m_npcPositions;
};

// The key of a siege building's entity kind: the upper 16 bits of its type word.
inline uint16_t SiegeKindOf(uint32_t typeWord) { return uint16_t(typeWord >> 16); }
