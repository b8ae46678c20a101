#pragma once
// Every portal of the world by name: its position (or the points of a random group), the unique
// value the server and the portal rules use for it, and the lists built from the portal scripts.
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class EntityScriptManager;

struct PortalNameEntry {
    int id = 0;
    std::string name;
};

struct StartPortalEntry {
    int id = 0;
    std::string name;
    int raceMask = 0;
};

struct PortalRaceEntry {
    int id = 0;
    int raceMask = 0;
    std::string reservedText;
    std::string name;  // the name a destination list shows
};

// The unique-value registry: filled once by the first portal load, kept for the whole run.
int GetPortalUniqueValue(const std::string& name);
std::string GetPortalNameByUniqueValue(int value);
// The start portal of the race in the high byte of a player's sub-type word; 0 when unknown.
int GetStartPortalUniqueValue(uint16_t subType);
bool IsLacon3Portal(const std::string& name);

class CPortalMgr : public Singleton<CPortalMgr> {
public:
    static constexpr int kRecordSize = 76;
    static constexpr int kNameSize = 64;
    static constexpr uint32_t kPortalKind = 29;

    explicit CPortalMgr(EntityScriptManager* scripts);
    virtual ~CPortalMgr();

    // Reads portals.ptl once a run; a missing file leaves no portals and no unique values.
    void Load(const std::string& path);
    bool AddPortal(const std::string& name, const gfx::Vector3& position);

    gfx::Vector3 GetPortalPosition(const std::string& name) const;
    bool HasPortal(const std::string& name) const { return m_fixedPortals.count(name) || m_randomGroups.count(name); }
    gfx::Vector3 GetPortalPositionById(int value) const;
    std::string FindNearestPortalName(const gfx::Vector3& position, bool skipTutorial) const;
    int GetNearestPortalUniqueValue(const gfx::Vector3& position) const;

    int GetStartPortalIdForRace(int raceMask, int excludedMask) const;
    int GetStartPortalRaceMask(int id) const;
    bool IsPortalOfFaction(int id, uint32_t raceWord) const;
    void GetShowTotalPortalIds(std::vector<int>& out) const;
    // The race mask of the last destination record of the value; -1 when none.
    int GetRaceMask(int value) const;
    // The ids of the registered-destination list (the portals shown in the total list), in order.
    void GetRegisteredIds(std::vector<int>& out) const { GetShowTotalPortalIds(out); }
    static bool IsWarZonePortalValue(int value);

    static bool IsLacon4ExitPortal(const std::string& name);
    static bool IsDungeon02ExitPortal(const std::string& name);
    static std::string GetRandomLacon4ExitName(int n);
    static std::string GetDungeonExitPortalName(const std::string& name, uint16_t raceWord, int value);

    bool IsLoaded() const { return m_loaded; }
    size_t GetFixedPortalCount() const { return m_fixedPortals.size(); }
    size_t GetRandomGroupCount() const { return m_randomGroups.size(); }
    // The names of the fixed portals and of the random groups, each in name order.
    std::vector<std::string> FixedPortalNames() const;
    std::vector<std::string> RandomGroupNames() const;

    std::vector<PortalNameEntry> NeutralityPortals;
    std::vector<PortalNameEntry> StartPortals;
    std::vector<PortalNameEntry> ShowTotalPortals;
    std::vector<StartPortalEntry> StartPortalRaces;
    std::vector<PortalNameEntry> SaveBindPortals;
    std::vector<PortalRaceEntry> PortalRaces;

private:
    void RegisterUniqueValue(const std::string& name, int value);
    void RegisterUniqueValues();
    void BuildPortalLists();

    std::map<std::string, gfx::Vector3> m_fixedPortals;
    std::map<std::string, std::vector<gfx::Vector3>> m_randomGroups;
    bool m_loaded = false;
    EntityScriptManager* m_scripts = nullptr;
};
