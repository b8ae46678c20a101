#pragma once
// The demo world's travel rules (docs/demo-world.md, "Maps and travel"): its map pieces, the
// teleports it answers, the Hillside scroll, the map memos and the travel people.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DemoRules.h"
#include "TradeRules.h"

namespace demo::rules {

// The world is cut into map pieces (tiles) of 262,144 units; a character is on the piece its
// position lies on, so the piece is kept with the position.
constexpr float kTileSize = 262144.0f;
// The honor battlefield's piece (rooms 1002-1006, HonorRules.h).
constexpr int kArenaTileX = 4, kArenaTileZ = 5;
// The area-occupation war's area 1 (war room 181, AreaWarRules.h).
constexpr int kWarAreaTileX = 4, kWarAreaTileZ = 0;
// A new character's tutorial (--tutorial-start): it begins in the middle of tutorial room 191 on map
// piece 4-1 (data/world/region/4-1.rdf.txt), whose map number 191 has the client start the tutorial;
// the client's report of the tutorial's end (warp kind 23) takes it to the start point, by the town.
constexpr int kTutorialTileX = 4, kTutorialTileZ = 1;
constexpr int32_t kTutorialMap = 191;
constexpr float kTutorialX = 1100032.0f, kTutorialZ = 313600.0f;
constexpr uint8_t kTutorialExitKind = 23;
struct MapPieceRule {
    const char* name;
    int tileX, tileZ;
};
inline const std::vector<MapPieceRule>& MapPieces() {
    static const std::vector<MapPieceRule> pieces = {{"Meadow", 1, 1}, {"Hillside", 1, 0}, {"Pond", 6, 0},
                                                              {"Battlefield", kArenaTileX, kArenaTileZ},
                                                              {"War meadow", kWarAreaTileX, kWarAreaTileZ},
                                                              {"Tutorial", kTutorialTileX, kTutorialTileZ}};
    return pieces;
}
// The piece at a position; nullptr off the demo's pieces (or for a position that is not a number).
inline const MapPieceRule* PieceAt(float x, float z) {
    if (!std::isfinite(x) || !std::isfinite(z) || x < 0 || z < 0) return nullptr;
    const int tx = int(x / kTileSize), tz = int(z / kTileSize);
    for (const MapPieceRule& p : MapPieces())
        if (p.tileX == tx && p.tileZ == tz) return &p;
    return nullptr;
}

inline bool OnTutorialPiece(float x, float z) {
    const MapPieceRule* piece = PieceAt(x, z);
    return piece && piece->tileX == kTutorialTileX && piece->tileZ == kTutorialTileZ;
}

// A move of the player's own stays on its map piece; on the meadow within 20,000 of the start point.
inline bool MoveStaysOnPiece(float fromX, float fromZ, float x, float y, float z, float startX, float startZ) {
    const MapPieceRule* piece = PieceAt(fromX, fromZ);
    if (!piece || !std::isfinite(y) || PieceAt(x, z) != piece) return false;
    return piece != PieceAt(startX, startZ) || (std::fabs(x - startX) <= 20000 && std::fabs(z - startZ) <= 20000);
}

// The teleports of the world: the portal's unique value (the client names the destination by it) and
// where that portal stands (data/world/region/portals.txt).
// The client puts the player on the ground near the portal and reports where; the report must lie
// within kArrivalReach of it.
struct TeleportRule {
    int32_t portal;
    const char* piece;
    float x, z;
};
inline const std::vector<TeleportRule>& Teleports() {
    static const std::vector<TeleportRule> teleports = {{2, "Hillside", 300000.0f, 240000.0f},
                                                            {3, "Pond", 1624320.0f, 51456.0f},
                                                            {11, "Hillside", 330000.0f, 240000.0f},
                                                            {401, "Hillside", 354304.0f, 180224.0f}};
    return teleports;
}
inline const TeleportRule* FindTeleport(int32_t portal) {
    for (const TeleportRule& t : Teleports())
        if (t.portal == portal) return &t;
    return nullptr;
}
constexpr float kArrivalReach = 600.0f;
// The items that teleport (ItemScroll.tsv), one used up each time: the Hillside scroll (kind 43, to
// PORTAL_H02) takes the player to the Hillside from anywhere, the Pond scroll (kind 43, to PORTAL_H03)
// to the pond's fishing room (FishingRules.h). The World Map Scroll (kind 43, subtype 257) lets the
// player choose on the world map: its Go buttons name the portal (content switch 221, which the demo's
// run turns on), so its use only says that one of the world map's teleports is due.
constexpr uint32_t kHillsideScrollType = 0x2E0004;
constexpr uint32_t kPondScrollType = 0x2E0006;
constexpr uint32_t kWorldMapScrollType = 0x2E0007;
constexpr uint32_t kReleaseScrollType = 0x2F1007;  // ItemEtc.tsv kind 206: the weapon binding release (Town.cpp)
constexpr int32_t kWorldMapChoice = -1;
struct TeleportItemRule {
    uint32_t type;
    int32_t portal;    // kWorldMapChoice: one of the world map's destinations
    const char* what;  // for the log
};
// The world map's Go buttons that lead into the demo's world: the Hillside tile's (1-0) first to
// PORTAL_E01, the town portal on the Hillside, its second to PORTAL_GJ2F01 (401) at the bend of the
// Hillside's road. (The Meadow tile's leads to PORTAL_H01 on tile 0-0, where the client places
// nobody: no region grid of its list lies there.)
inline bool IsWorldMapDestination(int32_t portal) { return portal == 11 || portal == 401; }
// A teleport whose report has not come in this long (the client could not place the player) no longer
// holds up the next teleport item.
constexpr int kTeleportReportSeconds = 10;
inline const TeleportItemRule* FindTeleportItem(uint32_t type) {
    static const std::vector<TeleportItemRule> items = {{kHillsideScrollType, 2, "Hillside scroll"},
                                                               {kPondScrollType, 3, "Pond scroll"},
                                                               {kWorldMapScrollType, kWorldMapChoice, "World Map Scroll"}};
    for (const TeleportItemRule& i : items)
        if (i.type == type) return &i;
    return nullptr;
}
// The warp answer's refusal: the player goes back to where the world keeps it ("The recall is not
// allowed here.").
constexpr uint8_t kWarpRefused = 31;

// Map memos: at most 15 a character (the list answer's size), each at a point of a map (0..512 both
// ways) with a text of 1 to 30 characters. Refusals: the memo answers' codes (1 not saved, 2 a memo
// already stands there, 5 no more room, 6 not deleted, 7 the list not read, 8 not changed).
constexpr int kMaxMemos = 15;
constexpr uint16_t kMemoMapSize = 512;
constexpr uint8_t kMemoFailed = 1, kMemoTaken = 2, kMemoFull = 5, kMemoNotDeleted = 6, kMemoListFailed = 7,
                  kMemoNotChanged = 8;

// The travel people beside the start point, left of the banker and a little nearer the camera, clear
// of the others' ways: the travel merchant (NPC.tsv job 261: the Hillside scroll on its scroll page) and
// the pet keeper (job 263: the teleport pet on its first page; ItemTrade.tsv).
struct TravelPersonRule {
    uint32_t type, id;
    float dx, dz;           // from the start point, or where it stands when onPortal
    bool onPortal = false;  // beside a portal of another map piece
    float X(float startX) const { return onPortal ? dx : startX + dx; }
    float Z(float startZ) const { return onPortal ? dz : startZ + dz; }
};
constexpr uint32_t kTravelMerchantType = 0x50066, kTravelMerchantId = 660;
constexpr uint32_t kPetKeeperType = 0x50008, kPetKeeperId = 661;
constexpr float kPetKeeperDx = -150.0f, kPetKeeperDz = -180.0f, kPetKeeperReach = 1000.0f;  // the client's talk reach
// On the Hillside a travel merchant stands beside each portal a scroll leads to (PORTAL_H02,
// PORTAL_E01 and PORTAL_GJ2F01), 250 left of it: its goods hold the town scroll, the way back from
// wherever the scrolls lead (a player whose town scroll was used up was stranded there).
constexpr uint32_t kHillsideMerchantIds[3] = {662, 663, 664};
constexpr float kHillsideMerchantOffset = -250.0f;  // left: the bags, open after a scroll, cover the right
inline const std::vector<TravelPersonRule>& TravelPeople() {
    static const std::vector<TravelPersonRule> people = [] {
        std::vector<TravelPersonRule> all = {{kTravelMerchantType, kTravelMerchantId, -370.0f, -80.0f},
                                             {kPetKeeperType, kPetKeeperId, kPetKeeperDx, kPetKeeperDz}};
        const int32_t portals[3] = {2, 11, 401};
        for (int i = 0; i < 3; ++i)
            if (const TeleportRule* portal = FindTeleport(portals[i]))
                all.push_back({kTravelMerchantType, kHillsideMerchantIds[i], portal->x + kHillsideMerchantOffset, portal->z, true});
        return all;
    }();
    return people;
}
constexpr uint32_t kTeleportPetType = 0x3E0003;
constexpr uint32_t kPetRevivalScrollType = 0x2F1003;  // ItemEtc.tsv kind 107: opens the revival window
constexpr uint32_t kPetRebirthCountUpType = 0x2F1004;  // ItemEtc.tsv kind 184: opens the rebirth count-up window
struct GoodsRule {
    uint32_t npcType;
    uint32_t type;
    int64_t price;
};
inline const std::vector<GoodsRule>& TravelGoods() {
    static const std::vector<GoodsRule> goods = {{kTravelMerchantType, kPotionType, kBuyPrice},
                                                 {kTravelMerchantType, kHillsideScrollType, 100},
                                                 {kPetKeeperType, kTeleportPetType, 1000},
                                                 {kPetKeeperType, 0x2F1001, 20},
                                                 {kPetKeeperType, kPetRevivalScrollType, 500},
                                                 {kPetKeeperType, kPetRebirthCountUpType, 300},
                                                 {kTravelMerchantType, kPondScrollType, 100},
                                                 {kTravelMerchantType, kWorldMapScrollType, 300},
                                                 {kTravelMerchantType, kTownScrollType, 100},
                                                 {kTravelMerchantType, kReleaseScrollType, 200},
                                                 {kTravelMerchantType, kRemoteTradeTicketType, 100}};
    return goods;
}

}  // namespace demo::rules

namespace demo::rules {

// Item pets. The teleport pet (ItemPet.tsv: item 0x3E0003, kind 68) comes from the pet keeper; pet
// items are of category 0x3E. Its food (ItemEtc.tsv 0x2F1001, kind 71, from the pet keeper too) gives
// 45 feed experience a piece and keeps it fed for 60 minutes (no food is taken while it is fed); 100,
// 200 and 300 feed experience make levels 1 to 3. Its ability: it carries its owner between the
// Meadow's start point and the Hillside's portal. The answers' general refusal is code 1.
constexpr uint32_t kPetItemCategory = 0x3E;
constexpr uint32_t kPetFoodType = 0x2F1001;
constexpr int32_t kPetFoodExperience = 45;
constexpr int kPetFedMinutes = 60;
constexpr uint8_t kPetRefused = 1;
inline uint8_t PetLevel(int32_t feedExperience) {
    return uint8_t(feedExperience >= 300 ? 3 : feedExperience >= 200 ? 2 : feedExperience >= 100 ? 1 : 0);
}
constexpr float kPetCarryReach = 600.0f;  // the owner's report of where the pet put it
// A pet out when its owner falls falls with it; the pet keeper's revival row revives it for the price
// of its level (ReservedDef.tsv KEY_PET_REBIRTH_COST SKEY_LEVEL_PET_1 to 3, the client's window shows
// them; levels above 2 pay the third), or the pet keeper's revival scroll (500) does it for free; it
// comes back with 100 feed experience less and hungry.
constexpr int64_t kPetRevivalPrices[3] = {1000, 2000, 5000};
inline int64_t PetRevivalPrice(int32_t feedExperience) { return kPetRevivalPrices[std::min<int>(PetLevel(feedExperience), 2)]; }
constexpr int32_t kPetRevivalFeed = 100;
constexpr uint8_t kPetOptionDead = 47;  // the pet item's dead mark in its item record

// Rebirths: each revival is one; the teleport pet allows 5 (ItemPet.tsv Restoration, the item's
// attribute 118), kept in its record's option 77. The pet keeper's count-up item (ItemEtc.tsv kind
// 184, its value in attribute 59) raises a reborn pet's count by that value up to the limit; a value
// of 100 resets a pet at its limit to 1.
constexpr uint8_t kPetRebirthLimit = 5;
constexpr uint8_t kPetOptionRebirths = 77;
constexpr int kPetRebirthResetValue = 100;
struct CountUpRule {
    uint32_t type;
    int value;
};
inline const CountUpRule* FindCountUp(uint32_t type) {
    static const CountUpRule rules[] = {{kPetRebirthCountUpType, 1}};
    for (const CountUpRule& r : rules)
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace demo::rules
