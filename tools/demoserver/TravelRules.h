#pragma once
// The demo world's travel rules (docs/demo-world.md, "Maps and travel"): its map pieces, the
// teleports its world map answers, the travel scroll, the map memos and the travel merchant.
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo::rules {

// The world is cut into map pieces (tiles) of 262,144 units; a character is on the piece its
// position lies on, so the piece is kept with the position.
constexpr float kTileSize = 262144.0f;
struct MapPieceRule {
    const char* name;
    int tileX, tileZ;
};
inline const std::vector<MapPieceRule>& MapPieces() {
    static const std::vector<MapPieceRule> pieces = {{"Meadow", 1, 1}, {"Hillside", 0, 0}};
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

// A move of the player's own stays on its map piece; on the meadow within 20,000 of the start point.
inline bool MoveStaysOnPiece(float fromX, float fromZ, float x, float y, float z, float startX, float startZ) {
    const MapPieceRule* piece = PieceAt(fromX, fromZ);
    if (!piece || !std::isfinite(y) || PieceAt(x, z) != piece) return false;
    return piece != PieceAt(startX, startZ) || (std::fabs(x - startX) <= 20000 && std::fabs(z - startZ) <= 20000);
}

// The world map's teleports (its "Go" button on the meadow's map): the portal's unique value (the
// client names the destination by it) and where that portal stands (data/world/region/portals.txt).
// The client puts the player on the ground near the portal and reports where; the report must lie
// within kArrivalReach of it.
struct TeleportRule {
    int32_t portal;
    const char* piece;
    float x, z;
};
inline const std::vector<TeleportRule>& Teleports() {
    static const std::vector<TeleportRule> teleports = {{1, "Hillside", 1000.0f, 1000.0f}};
    return teleports;
}
inline const TeleportRule* FindTeleport(int32_t portal) {
    for (const TeleportRule& t : Teleports())
        if (t.portal == portal) return &t;
    return nullptr;
}
constexpr float kArrivalReach = 600.0f;
// The travel scroll (ItemScroll.tsv: kind 43, attribute 88 = 257): used from the world map, it takes
// the player to the teleport chosen there; one is used up each time.
constexpr uint32_t kTravelScrollType = 0x2E0004;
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

// The travel merchant beside the start point (behind and left, clear of the other people's ways):
// a shop (NPC.tsv job 257) of the travel scroll and the teleport pet (ItemTrade.tsv).
constexpr uint32_t kTravelMerchantType = 0x50066, kTravelMerchantId = 660;
constexpr float kTravelMerchantDx = -150.0f, kTravelMerchantDz = -300.0f;
struct GoodsRule {
    uint32_t type;
    int64_t price;
};
inline const std::vector<GoodsRule>& TravelGoods() {
    static const std::vector<GoodsRule> goods = {{kTravelScrollType, 100}, {0x3E0003, 1000}};
    return goods;
}

}  // namespace demo::rules
