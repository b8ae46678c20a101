/*
 * Turns a wish to go somewhere, given as a position, a sign name, a character name or a quest
 * link, into a queue of walks and jumps for the path finder's machine. Names are first resolved to
 * a position, and positions then go through GotoPosition, which clears the old trip, looks for a
 * route and queues it. A route is a single walk on the same map, or a walk to a portal character,
 * a jump and a second walk. The queue starts moving when Run is called after the last entry, and
 * Update drives it from then on.
 */
#include "PathFind/PathFindManager.h"


#include "EntityManager/NpcInfoManager.h"
#include "EntityObject/PlayerEntity.h"
#include "PathFind/KavelNaviMeshStream.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindCommandStates.h"
#include "PathFind/PathFindProtocols.h"
#include "app/state/DebugLogs.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "app/base/TamFileSystem.h"
#include "rules/PortalRules.h"
#include "tables/QuestSignMgr.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "utility/ScreenPort.h"

#include <cmath>
#include <cstdio>

using namespace PathFinder;
using KavelUIHelper::CExtraDataFloat;
using KavelUIHelper::CExtraDataINT;
using KavelUIHelper::CExtraDataUINT;

namespace {

// Compared with the upper 16 bits of a type word; the home flags are in the lower 16.
constexpr uint32_t kPlayerKind = 3;

Vector3 LocalPlayerPosition() {
    return g_pPlayerEntity ? Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ())
                           : Vector3();
}

float PathDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void TileOf(const Vector3& p, int& tx, int& tz) { CRegionMgr::WorldToTile(p.x, p.z, tx, tz); }

bool IsSpecial(const Vector3& p) {
    int tx, tz;
    TileOf(p, tx, tz);
    return CRegionMgr::IsSpecialTile(tx, tz);
}

// Tiles whose signs and search results the path finder never walks to.
bool IsExcludedTile(int tx, int tz) { return (tx == 4 && (tz == 0 || tz == 1)) || (tx == 5 && tz == 2); }

}  // namespace

PathFindManager::PathFindManager() : m_machine(std::make_unique<PathFindCommandStateFSM>()) {
    m_machine->Init();
    CTamFileSystem* tam = CTamFileSystem::GetInstance();
    if (tam) {
        // The archive is opened just to learn whether it exists. It is released at once, and the
        // hook stays installed for later loads.
        if (TamArchiveSlot* world = tam->AcquireArchive("world\\")) {
            KavelRecast::SetNaviLoadHook(&LoadNaviFromTam);
            tam->ReleaseArchive(world);
        }
    }
    char line[96];
    std::snprintf(line, sizeof line, "path finder: state %d, navigation files from %s", m_machine->GetCurrentId(),
                  KavelRecast::GetNaviLoadHook() ? "the pack" : "disk");
    DeveloperTrace(line);
}

PathFindManager::~PathFindManager() {
    Shutdown();
    // Another loader may have been installed since, so the hook is removed just when it is still
    // this one.
    if (KavelRecast::GetNaviLoadHook() == &LoadNaviFromTam) KavelRecast::SetNaviLoadHook(nullptr);
}

void PathFindManager::Shutdown() {
    // A second call does nothing, so the destructor may follow an explicit shutdown.
    if (!m_machine) return;
    m_machine->Clear();
    m_machine.reset();
}

void PathFindManager::Update() {
    if (m_machine) m_machine->Update();
}

bool PathFindManager::CancelPath() {
    if (!m_machine || !m_machine->GetCommander()) return false;
    m_machine->GetCommander()->Clear();
    return true;
}

bool PathFindManager::RequestReSearch() {
    // Makes sense during a walk alone: in the other states there is no path under way to plan
    // again.
    if (!m_machine || m_machine->GetCurrentId() != kStateGotoMove) return false;
    if (!m_machine->GetState(kStateGotoMove) || !m_machine->GetState(kStateReSerchGotoMove)) return false;
    m_machine->RequestState(kStateReSerchGotoMove);
    return true;
}

bool PathFindManager::IsWorldMapReady() {
    return screens::WindowExists(kWorldMapWindowId);
}

bool PathFindManager::RequestFishZonePortal(bool enter) {
    // The same warps as the fishing characters' menu entries; a refused one ends the trip.
    return enter ? PortalRules::EnterRefine() : PortalRules::MoveKind6();
}

bool PathFindManager::JumpInsteadOfTrip() const {
    // A developer's shortcut: never in a player's client.
    return g_DeveloperMode && GetCVarValue("ENTITY_PATH_FIND_JUMP") == 1.0;
}

bool PathFindManager::JumpToPosition(const Vector3& target) const { return JumpLocalPlayerTo(target); }

// Arguments 0 to 2 are the position and 3 is the mode. Without a mode the plain walk uses 0, but
// the re-planning walk fails, so pass one for that kind. The machine and its commander must exist;
// BeginGoto checks this before a trip is queued.
void PathFindManager::QueueGoto(const Vector3& p, int32_t kind, const int* gotoMode) {
    NamedEvent event("Goto");
    event.AddArgument(new CExtraDataFloat(p.x)).AddArgument(new CExtraDataFloat(p.y)).AddArgument(new CExtraDataFloat(p.z));
    if (gotoMode) event.AddArgument(new CExtraDataINT(*gotoMode));
    m_machine->GetCommander()->AddCommand(kind, event);
}

void PathFindManager::QueueWorldJump(int32_t kind, const MapNpcEntry* from, const MapNpcEntry* to) {
    NamedEvent event("WorldJump");
    if (from && to) {
        // The order is the one BuildNpcJumpPotalBlock expects: type word and its low half for both
        // characters, then the two zones. A type word of 0x00021234 gives 0x1234 as its low half.
        // The fishing zone commands ignore the event, so they are queued without arguments.
        for (uint32_t v : {from->typeWord, from->typeWord & 0xffffu, to->typeWord, to->typeWord & 0xffffu,
                           uint32_t(from->zone), uint32_t(to->zone)})
            event.AddArgument(new CExtraDataUINT(v));
    }
    m_machine->GetCommander()->AddCommand(kind, event);
}

void PathFindManager::Run() { m_machine->GetCommander()->Run(); }

bool PathFindManager::InFishingZone(const Vector3& p) const {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && regions->IsInRoom141(p.x, p.z);
}

// True means the caller goes on to queue a trip; on false it returns answer, which is true just
// after a direct jump. Without clearTrip neither the world map nor the old trip is touched, for
// callers that have been through here already.
bool PathFindManager::BeginGoto(const Vector3& target, bool clearTrip, bool& answer) {
    answer = false;
    if (!m_machine || !m_machine->GetCommander()) return false;
    if (JumpInsteadOfTrip()) {
        JumpToPosition(target);
        answer = true;
        return false;
    }
    if (!clearTrip) return true;
    if (!IsWorldMapReady()) return false;
    // The old trip ends before a new route is known, so a target without a route also stops the
    // player.
    m_machine->GetCommander()->Clear();
    return true;
}

bool PathFindManager::GotoPosition(const Vector3& target, int gotoMode) {
    bool answer;
    if (!BeginGoto(target, true, answer)) {
        DeveloperTrace(answer ? "path finder: jumped" : "path finder: no trip (no world map or no commander)");
        return answer;
    }
    // The special branch calls BeginGoto a second time, which does no harm because nothing has
    // been queued yet.
    const bool queued = IsSpecial(target) ? GotoSpecialTile(target, gotoMode) : GotoNormal(target, gotoMode);
    if (!queued) {
        char line[96];
        std::snprintf(line, sizeof line, "path finder: no route to %.0f %.0f", double(target.x), double(target.z));
        DeveloperTrace(line);
    }
    return queued;
}

bool PathFindManager::GotoNormal(const Vector3& target, int gotoMode) {
    const Vector3 player = LocalPlayerPosition();
    MapNpcEntry from, to;
    if (!FindJumpRoute(player, target, from, to)) return false;
    // Whether the player is in the fishing zone decides how the jump is made: FindJumpRoute then
    // gives an exit character and leaves the other end empty.
    QueueRoute(from, to, target, gotoMode, InFishingZone(player));
    return true;
}

void PathFindManager::QueueRoute(const MapNpcEntry& from, const MapNpcEntry& to, const Vector3& target, int gotoMode,
                                 bool leaveFishingZone) {
    // On one map the portal characters play no part and a single walk to the target is enough.
    if (from.SameMap(to)) {
        QueueGoto(target, kCommandGotoMove, &gotoMode);
    } else {
        // This walk goes to the portal character, so it takes no mode; the caller's mode belongs
        // to the walk that ends the trip.
        QueueGoto(from.position, kCommandGotoMove, nullptr);
        if (leaveFishingZone) {
            // Out of the zone first; the walk after the jump is planned again from where it lands.
            QueueWorldJump(kCommandFishZoneOut, nullptr, nullptr);
            QueueGoto(target, kCommandGotoMoveReserch, &gotoMode);
        } else {
            QueueWorldJump(kCommandNpcJumpPotal, &from, &to);
            QueueGoto(target, kCommandGotoMove, &gotoMode);
        }
    }
    // Comes after the whole trip is queued; the first command runs at the commander's next step.
    Run();
}

bool PathFindManager::GotoSpecialTile(const Vector3& target, int gotoMode) {
    bool answer;
    if (!BeginGoto(target, true, answer)) return answer;
    if (InFishingZone(target)) return GotoFishingZone(target, gotoMode);
    MapNpcEntry from, to;
    if (!FindJumpRoute(LocalPlayerPosition(), target, from, to)) return false;
    QueueRoute(from, to, target, gotoMode, false);
    // The trip is queued: say so (the caller takes false for "nothing will happen").
    return true;
}

bool PathFindManager::GotoFishingZone(const Vector3& target, int gotoMode) {
    bool answer;
    // No clearing here, since GotoSpecialTile has just done it.
    if (!BeginGoto(target, false, answer)) return answer;
    if (!InFishingZone(target)) return false;
    // From inside the zone a plain walk will do. From the home tile the trip is a walk to the
    // character, the jump into the zone and a walk. From elsewhere the player first jumps to the
    // home tile; planning again there leads to the second case.
    if (InFishingZone(LocalPlayerPosition())) {
        QueueGoto(target, kCommandGotoMove, &gotoMode);
        Run();
        return true;
    }
    MapNpcEntry home;
    if (!FindHomeFishNpc(home)) return false;
    if (!IsSpecial(LocalPlayerPosition()) && IsOnHomeTile()) {
        QueueGoto(home.position, kCommandGotoMove, nullptr);
        QueueWorldJump(kCommandFishZoneIn, nullptr, nullptr);
        QueueGoto(target, kCommandGotoMove, &gotoMode);
        Run();
        return true;
    }
    MapNpcEntry from, to;
    if (!FindJumpRoute(LocalPlayerPosition(), home.position, from, to)) return false;
    QueueGoto(from.position, kCommandGotoMove, nullptr);
    QueueWorldJump(kCommandNpcJumpPotal, &from, &to);
    // Planned again once the jump has landed.
    QueueGoto(target, kCommandGotoMoveReserch, &gotoMode);
    Run();
    return true;
}

// Maps one flag of the type word to a tile. A flag without an entry, such as 0x4000, or a
// combination of several gives false and leaves tx and tz alone.
bool PathFindManager::HomeTileOf(uint32_t flag, int& tx, int& tz) {
    struct Home {
        uint32_t flag;
        int tx, tz;
    };
    static const Home kHomes[] = {{0x100, 1, 1}, {0x200, 1, 0}, {0x400, 2, 1}, {0x800, 2, 4},
                                  {0x1000, 3, 4}, {0x2000, 3, 0}, {0x8000, 1, 4}};
    for (const Home& h : kHomes)
        if (h.flag == flag) {
            tx = h.tx;
            tz = h.tz;
            return true;
        }
    return false;
}

bool PathFindManager::IsOnHomeTile() const {
    if (!g_pPlayerEntity) return false;
    const uint32_t type = g_pPlayerEntity->GetTypeWord();
    if ((type >> 16) != kPlayerKind) return false;
    int ptx, ptz;
    TileOf(LocalPlayerPosition(), ptx, ptz);
    // Tries the eight bits from 0x100 to 0x8000. A type word of 0x00030400 has kind 3 and flag
    // 0x400, so its home tile is (2, 1).
    for (uint32_t flag = 0x100; flag <= 0x8000; flag <<= 1) {
        int tx, tz;
        if ((type & flag) && HomeTileOf(flag, tx, tz) && tx == ptx && tz == ptz) return true;
    }
    return false;
}

// Adds to the list without emptying it, so one list can gather several tiles. The result tells
// whether the list holds anything, including what was there before the call.
bool PathFindManager::CollectNpcsOfKind(int mapX, int mapZ, int32_t kind, std::vector<MapNpcEntry>& list) const {
    const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    if (!npcs) return !list.empty();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const CRegionTable* table = GetRegionTable();
    for (const NpcInfo& info : npcs->GetNpcInfoList(mapX, mapZ)) {
        if (info.job != kind) continue;
        MapNpcEntry e;
        e.typeWord = info.typeWord;
        e.secondId = info.id;
        e.name = info.name;
        e.title = info.jobName;
        e.functionKind = info.job;
        e.position = info.position;
        e.mapView = info.mapView;
        e.mapX = mapX;
        e.mapZ = mapZ;
        int region = 0, room = 0;
        if (regions) regions->GetRegionAndRoom(info.position.x, info.position.z, region, room);
        if (table) {
            // The room's level is a fallback: when the region has a record too, its value
            // overwrites this one.
            if (const RoomRecord* r = table->GetRoom(room)) e.level = r->mapIndex;
            if (const RegionRecord* r = table->GetRegion(region)) {
                e.level = r->worldMapIndex;
                e.regionId = region;
            }
        }
        // A jump portal keeps its region number even when the region table has no record for it.
        if (kind == kJumpPortalKind) e.regionId = region;
        list.push_back(std::move(e));
    }
    return !list.empty();
}

bool PathFindManager::CollectJumpNpcs(int mapX, int mapZ, std::vector<MapNpcEntry>& list) const {
    return CollectNpcsOfKind(mapX, mapZ, kJumpPortalKind, list);
}

bool PathFindManager::FindHomeFishNpc(MapNpcEntry& entry) const {
    if (!g_pPlayerEntity) return false;
    const uint32_t type = g_pPlayerEntity->GetTypeWord();
    if ((type >> 16) != kPlayerKind) return false;
    std::vector<MapNpcEntry> list;
    // The order matters, because the first character found wins. A type word with both 0x400 and
    // 0x800 looks on tile (2, 4) before tile (2, 1), unlike the order of the home table.
    for (uint32_t flag : {0x100u, 0x200u, 0x800u, 0x1000u, 0x2000u, 0x400u, 0x8000u}) {
        int tx, tz;
        if ((type & flag) && HomeTileOf(flag, tx, tz)) CollectNpcsOfKind(tx, tz, kFishZoneInKind, list);
    }
    if (list.empty()) return false;
    entry = list.front();
    return true;
}

// Gives the two ends of a trip. From the fishing zone, from is an exit character and to stays
// empty. On a shared tile the ends are start and target themselves, with no character involved.
// Otherwise they are the first jump characters of the two tiles, and a tile without one means no
// route.
bool PathFindManager::FindJumpRoute(const Vector3& start, const Vector3& target, MapNpcEntry& from,
                                    MapNpcEntry& to) const {
    from = MapNpcEntry();
    to = MapNpcEntry();
    int sx, sz, tx, tz;
    TileOf(start, sx, sz);
    TileOf(target, tx, tz);
    // Tested before the tile comparison, so a start in the zone gives an exit character even if
    // the target is on the same tile.
    if (InFishingZone(start)) {
        std::vector<MapNpcEntry> exits;
        if (!CollectNpcsOfKind(6, 0, kFishZoneOutKind, exits)) return false;
        from = exits.front();
        return true;
    }
    if (sx == tx && sz == tz) {
        from.mapX = to.mapX = sx;
        from.mapZ = to.mapZ = sz;
        from.position = start;
        to.position = target;
        return true;
    }
    // The route tables that pick intermediate maps are not read yet: only direct jumps are found.
    std::vector<MapNpcEntry> here, there;
    if (!CollectJumpNpcs(sx, sz, here) || !CollectJumpNpcs(tx, tz, there)) return false;
    from = here.front();
    to = there.front();
    return true;
}

bool PathFindManager::FindNearestSign(const Vector3& player, const std::string& name, Vector3& pos) const {
    CQuestSignMgr* signs = CQuestSignMgr::GetInstance();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!signs) return false;
    std::vector<QuestSignEntry*> found;
    signs->GetSigns(name, found);
    bool any = false;
    float best = 0;
    for (const QuestSignEntry* sign : found) {
        const Vector3 p(sign->x, sign->y, sign->z);
        // Signs on special tiles are left to FindSpecialSign; those in the room groups are passed
        // over too.
        if (IsSpecial(p) || (regions && regions->GetRoom191To194Group(p.x, p.z) != 0)) continue;
        const float d = PathDistance(player, p);
        // The strict comparison keeps the first of equally near signs. When none qualifies, pos
        // keeps the value it came with.
        if (!any || d < best) {
            any = true;
            best = d;
            pos = p;
        }
    }
    return any;
}

bool PathFindManager::FindSpecialSign(const std::string& name, Vector3& pos) const {
    CQuestSignMgr* signs = CQuestSignMgr::GetInstance();
    if (!signs) return false;
    std::vector<QuestSignEntry*> found;
    signs->GetSigns(name, found);
    // Takes the first sign that fits, in list order; distance plays no part here.
    for (const QuestSignEntry* sign : found) {
        int tx, tz;
        CRegionMgr::WorldToTile(sign->x, sign->z, tx, tz);
        if (CRegionMgr::IsSpecialTile(tx, tz) && !IsExcludedTile(tx, tz)) {
            pos = Vector3(sign->x, sign->y, sign->z);
            return true;
        }
    }
    return false;
}

bool PathFindManager::GotoByName(const std::string& name) {
    Vector3 pos;
    // The special signs are tried just when no ordinary sign exists. If one exists but has no
    // route, that failure is the answer.
    if (FindNearestSign(LocalPlayerPosition(), name, pos)) return GotoPosition(pos, kGotoModeByName);
    return GotoBySpecialSign(name);
}

bool PathFindManager::GotoBySpecialSign(const std::string& name) {
    Vector3 pos;
    return FindSpecialSign(name, pos) && GotoPosition(pos, kGotoModeByName);
}

bool PathFindManager::GotoQuestTarget(int32_t, int kind, const std::string& name, const CQuestInfo*) {
    switch (kind) {
        case 4:   // a monster: the nearest sign of its name
        case 11:  // an item: the signs of its source under the item's name
            return GotoByName(name);
        case 5:
            return GotoByNpcSearch(name);
        default:
            return false;
    }
}

namespace {

// The result on the player's tile, else the one on the tile nearest to it (the first of equals).
const NpcOnTile& ChooseSearchResult(const std::vector<NpcOnTile>& found, int playerX, int playerZ) {
    // The tile's second index is called tileY in a search result, but it is compared with the
    // player's z tile.
    for (const NpcOnTile& entry : found)
        if (entry.tileX == playerX && entry.tileY == playerZ) return entry;
    // The list must not be empty. From tile (2, 1), a result on (4, 1) is 2 away and one on (3, 2)
    // about 1.41, so the second is chosen.
    const NpcOnTile* best = &found.front();
    double bestDistance = 1000000.0;
    for (const NpcOnTile& entry : found) {
        const double dx = entry.tileX - playerX, dz = entry.tileY - playerZ;
        const double distance = std::sqrt(dx * dx + dz * dz);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &entry;
        }
    }
    return *best;
}

}  // namespace

bool PathFindManager::GotoByNpcSearch(const std::string& name) {
    if (!IsWorldMapReady() || name.empty()) return false;
    const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    std::vector<NpcOnTile> found;
    // The outer tiles are searched just when the continent gives no result, so a character on the
    // continent wins even if its route then fails.
    if (!npcs || !npcs->FindNpcsOnContinent(name, found)) return GotoByNpcSearchOuter(name);
    int tx = 0, tz = 0;
    TileOf(LocalPlayerPosition(), tx, tz);
    // The chosen entry is a reference into found, which lives until the trip has been queued.
    return GotoPosition(ChooseSearchResult(found, tx, tz).info.position, kGotoModeSearch);
}

bool PathFindManager::GotoByNpcSearchOuter(const std::string& name) {
    const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    std::vector<NpcOnTile> found;
    if (!npcs || !npcs->FindNpcsOnOuterTiles(name, found)) return false;
    const NpcOnTile& first = found.front();
    // Just the first result counts: if its tile is excluded, the search fails without trying the
    // next one.
    if (IsExcludedTile(first.tileX, first.tileY)) return false;
    return GotoPosition(first.info.position, kGotoModeSearch);
}

bool PathFindManager::GotoByLink(int, int linkType, const std::string& name, int quest) {
    (void)quest;
    // A link is resolved by its type and name alone, with the same two searches as a quest target:
    // 4 looks for signs, 5 for characters.
    switch (linkType) {
        case 4:
            return GotoByName(name);
        case 5:
            return GotoByNpcSearch(name);
        default:
            // 11 (quest item) needs the quest objectives' drop lists.
            return false;
    }
}
