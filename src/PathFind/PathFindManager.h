#pragma once
// The one entry to automatic movement: map windows, quest windows and the movement code ask it to
// go to a position or a named place; it picks the route between map tiles, turns it into a queue of
// commands and starts it. It owns the path-finder machine, runs it each frame and, at start-up,
// installs the pack reader of navigation files when the world data is packed.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <memory>
#include <string>
#include <vector>

class CQuestInfo;

namespace PathFinder {
class PathFindCommandStateFSM;
}

// A placed non-player character as the route uses it (a jump point).
struct MapNpcEntry {
    uint32_t typeWord = 0;
    uint32_t secondId = 0;
    std::string name, title;
    int32_t functionKind = 0;
    Vector3 position;
    uint8_t mapView = 0;
    int32_t word = 0;
    int32_t level = 0;
    int32_t mapX = -1, mapZ = -1;
    int32_t regionId = 0;
    int32_t zone = 0;
    bool SameMap(const MapNpcEntry& other) const { return mapX == other.mapX && mapZ == other.mapZ; }
};

class PathFindManager : public Singleton<PathFindManager> {
public:
    static constexpr int kWorldMapWindowId = 13;
    static constexpr int kGotoModeByName = 4;
    static constexpr int kGotoModeSearch = 5;

    PathFindManager();
    virtual ~PathFindManager();

    void Shutdown();
    void Update();
    bool CancelPath();
    bool RequestReSearch();

    bool GotoPosition(const Vector3& target, int gotoMode);
    bool GotoByLink(int ignored, int linkType, const std::string& name, int quest);
    bool GotoByName(const std::string& name);
    // The world map's search by name: the continent's tiles first (the result on the player's tile,
    // else on the nearest tile), then the outer tiles (their first result); goto mode 5.
    bool GotoByNpcSearch(const std::string& name);
    // Walks towards a quest objective's target: kind 4 a monster by name (its signs), 5 a character
    // found by the world map's search, 11 an item by the signs under its name (no quest record lists
    // the monsters that drop it). False, nothing started, for other kinds or when nothing is found.
    bool GotoQuestTarget(int32_t targetId, int kind, const std::string& name, const CQuestInfo* record);

    static constexpr int32_t kJumpPortalKind = 1055;
    static constexpr int32_t kFishZoneInKind = 12;
    static constexpr int32_t kFishZoneOutKind = 13;

    // The route between the player's map tile and the target's; same map: both points name the tile.
    // Between maps: the first jump-portal character of each map; out of the fishing zone: its exit
    // character on map (6, 0).
    bool FindJumpRoute(const Vector3& start, const Vector3& target, MapNpcEntry& from, MapNpcEntry& to) const;
    // The placed characters of a map tile with the function kind (appended); false when none.
    bool CollectNpcsOfKind(int mapX, int mapZ, int32_t kind, std::vector<MapNpcEntry>& list) const;
    bool CollectJumpNpcs(int mapX, int mapZ, std::vector<MapNpcEntry>& list) const;
    // The fishing-zone entry character of the player's first home tile that has one.
    bool FindHomeFishNpc(MapNpcEntry& entry) const;
    bool FindNearestSign(const Vector3& player, const std::string& name, Vector3& pos) const;
    bool FindSpecialSign(const std::string& name, Vector3& pos) const;
    bool IsOnHomeTile() const;
    // The map tile of a player home flag bit, false for another bit.
    static bool HomeTileOf(uint32_t flag, int& tx, int& tz);

    // The world map manager (window 13) must be there for any trip.
    static bool IsWorldMapReady();
    // The fishing-zone portal requests (in and out) of the game rules.
    static bool RequestFishZonePortal(bool enter);

    PathFinder::PathFindCommandStateFSM* GetMachine() const { return m_machine.get(); }
    // Whether a trip's route is shown on the maps (set while the machine walks one).
    bool IsRouteShown() const { return m_routeShown; }
    void SetRouteShown(bool on) { m_routeShown = on; }

private:
    bool JumpInsteadOfTrip() const;
    // The start every goto shares: false with the answer when there is no machine, the developer's
    // jump took the place of the trip or (with clearTrip) the world map is missing; else the
    // running trip is cleared (with clearTrip) and true.
    bool BeginGoto(const Vector3& target, bool clearTrip, bool& answer);
    bool JumpToPosition(const Vector3& target) const;
    bool GotoNormal(const Vector3& target, int gotoMode);
    bool GotoSpecialTile(const Vector3& target, int gotoMode);
    bool GotoFishingZone(const Vector3& target, int gotoMode);
    bool GotoBySpecialSign(const std::string& name);
    bool GotoByNpcSearchOuter(const std::string& name);
    bool InFishingZone(const Vector3& p) const;
    // Same map: one walk; else a walk to the jump point, the jump (or the way out of the fishing
    // zone) and the walk to the target. Then the trip starts.
    void QueueRoute(const MapNpcEntry& from, const MapNpcEntry& to, const Vector3& target, int gotoMode,
                    bool leaveFishingZone);
    void QueueGoto(const Vector3& p, int32_t kind, const int* gotoMode);
    void QueueWorldJump(int32_t kind, const MapNpcEntry* from, const MapNpcEntry* to);
    void Run();

    std::unique_ptr<PathFinder::PathFindCommandStateFSM> m_machine;
    bool m_routeShown = false;
};
