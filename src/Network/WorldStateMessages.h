#pragma once
// Map memos of the world map, entity teleports, a player's PvP state, the honour status and the
// PvP battlefield for honour.
#include "Network/Disposer.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kMemoAddOpcode = 0x1E01;
constexpr uint32_t kMemoDeleteOpcode = 0x1E02;
constexpr uint32_t kMemoListOpcode = 0x1E03;
constexpr uint32_t kMemoChangeOpcode = 0x1E04;
constexpr uint32_t kEntityTeleportOpcode = 0x1E0D;
constexpr uint32_t kPvPStateOpcode = 0x1E0E;
constexpr uint32_t kBattlefieldEnterOpcode = 0x2801;
constexpr uint32_t kBattlefieldScoreOpcode = 0x2802;
constexpr uint32_t kBattlefieldResultAckOpcode = 0x2803;
constexpr uint32_t kBattlefieldTimerOpcode = 0x2804;
constexpr uint32_t kBattlefieldQueryOpcode = 0x2805;
constexpr uint32_t kBattlefieldInfoOpcode = 0x2806;
constexpr uint32_t kBattlefieldStayOpcode = 0x280B;
constexpr uint32_t kBattlefieldEntryStateOpcode = 0x280C;
// Also named by the appear messages, which ask for unknown teams and honour state.
#include "Network/EntityAppearMessages.h"

void RegisterWorldStateProtocols(CDisposer& core);

// What the world-state answers tell their windows: the world map (13) its memo answers, the
// auto-check window (374) the player's arrival, the honor window (136) the honor status and the
// battlefield entrance (529) its answers.
namespace worldstate {
enum Change : int {
    kMemoAdded = 800,
    kMemoAddRefused,     // the value: the result code
    kMemoDeleted,
    kMemoDeleteRefused,
    kMemoList,           // the board's memo records
    kMemoListRefused,
    kMemoChanged,
    kMemoChangeRefused,  // the value: the result code
    kTeleported,
    kHonorStatus,        // kept whole: the status record
    kEntryAnswered,      // the entrance's request is answered
    kEntryStates,        // kept whole: the entry states
};
}  // namespace worldstate
// The world map's last memo list: the records the count names (at most 15), as sent.
struct MemoListBoard {
    int count = 0;
    std::vector<uint8_t> records;
};
MemoListBoard& GetMemoListBoard();

// One memo on the world map (39 bytes on the wire: u16 x, u16 y, u32 map number, char[31] text).
struct MapMemo {
    static constexpr int kSize = 39;
    static constexpr int kMaxCoordinate = 512;
    static constexpr int kTextSize = 31;
    static constexpr int kMaxTextLength = 30;
    int map = 0;
    int x = 0, y = 0;  // offsets from the map origin
    std::string text;

    static MapMemo FromBytes(const uint8_t* bytes);
    // The block zero-filled; the text cut to 30 bytes.
    void ToBytes(uint8_t* out) const;
    bool SameKey(const MapMemo& other) const { return map == other.map && x == other.x && y == other.y; }
};
// The memo requests, 0 when the network core took them: a memo added (0x1E01) or changed (0x1E04), its
// whole block; deleted (0x1E02), the block's first 8 bytes (its place and map); the list (0x1E03), u32
// the player's id.
int SendMemoAdd(const MapMemo& memo);
int SendMemoDelete(const MapMemo& memo);
int SendMemoChange(const MapMemo& memo);
int SendMemoListRequest(uint32_t playerId);
// The memo error text of a result code (type 6); an unlisted code is printed as a number.

int Unflat_MemoAdd(CProtocolData* packet);
int Unflat_MemoDelete(CProtocolData* packet);
int Unflat_MemoList(CProtocolData* packet);
int Unflat_MemoChange(CProtocolData* packet);
int Unflat_EntityTeleport(CProtocolData* packet);
int Unflat_PvPState(CProtocolData* packet);
int Unflat_HonorStatus(CProtocolData* packet);
int Unflat_BattlefieldEnter(CProtocolData* packet);
int Unflat_BattlefieldScore(CProtocolData* packet);
int Unflat_BattlefieldTimer(CProtocolData* packet);
int Unflat_BattlefieldQuery(CProtocolData* packet);
int Unflat_BattlefieldInfo(CProtocolData* packet);
int Unflat_BattlefieldTeam(CProtocolData* packet);
int Unflat_BattlefieldEntryState(CProtocolData* packet);
int Unflat_BattlefieldStay(CProtocolData* packet);
