#pragma once
// The area-occupation war's notices as the mini map takes them: statue owners, one (0x2222, 12
// bytes) or up to three at once (0x2223, 38 bytes); the own guild's target (0x2226, 17 bytes); an
// attack on a statue (0x222A, 13 bytes).
#include "Network/Disposer.h"
#include "Network/NuvorID.h"

#include <cstdint>

// The own guild's target in the area-occupation war (0x2226): area, guild and world position.
struct GuildTargetNotice {
    uint8_t area = 0;
    int32_t guildId = 0;
    Vector3 position;
};
// An attack on a statue of the war (0x222A); blink sets how often its arrow flashes.
struct AttackAlertNotice {
    int32_t area = 0;
    int32_t statueId = 0;
    int32_t value = 0;
    uint8_t blink = 0;
};

// An ownership notice of a statue (0x2222): statue id, a second word, the owner guild.
struct StatueOwnerNotice {
    int32_t statueId = 0;
    int32_t value = 0;
    int32_t ownerGuild = 0;
};
// All statues of an area at once (0x2223): a flag (0 applies), a count and room for three entries.
struct StatueOwnersNotice {
    static constexpr int kMaxEntries = 3;
    uint8_t flag = 0;
    uint8_t count = 0;
    StatueOwnerNotice entries[kMaxEntries];
};

// What the notices tell the mini map (12), the guild-war map (78) and the war's score (308); each
// reads the board.
namespace minimapmsg {
enum Change : int {
    kStatueOwner = 900,  // the board's owner
    kStatueOwners,       // the board's owners
    kGuildTarget,        // the board's target
    kStatueAttack,       // the board's attack
    kMapClickRefused,    // the value: the click's result
    kGuildMark,          // the board's mark
};
}  // namespace minimapmsg
struct MiniMapBoard {
    StatueOwnerNotice owner;
    StatueOwnersNotice owners;
    GuildTargetNotice target;
    AttackAlertNotice attack;
    struct Mark {
        uint8_t area = 0;
        uint32_t guild = 0;
        int16_t x = 0, y = 0;
    } mark;
};
MiniMapBoard& GetMiniMapBoard();

constexpr uint32_t kStatueOwnerOpcode = 0x2222;
constexpr uint32_t kStatueOwnersOpcode = 0x2223;
constexpr uint32_t kGuildTargetOpcode = 0x2226;
constexpr uint32_t kStatueAttackOpcode = 0x222A;
constexpr uint32_t kMapClickOpcode = 0x2224;
constexpr uint32_t kGuildMarkOpcode = 0x2225;

void RegisterMiniMapProtocols(CDisposer& core);
// 0x2224, 4 bytes: the guild master's double click on the war map, u16 x and y within the map's box.
int SendMapClick(int x, int y);
// i32 statue id, i32 value, i32 owner guild id.
int Unflat_StatueOwner(CProtocolData* body);
// u8 flag, u8 count, three entries of 12 bytes as above.
int Unflat_StatueOwners(CProtocolData* body);
// u8 area, i32 guild id, f32 x, y, z: to the guild-war map, then the mini map.
int Unflat_GuildTarget(CProtocolData* body);
// i32 area, i32 statue id, i32 (unused), u8 blink: the mini map's alert, a sound and a chat line.
int Unflat_StatueAttack(CProtocolData* body);
// u8 result of the guild master's map click (0x2224): any other than 0 is shown by the war map.
int Unflat_MapClick(CProtocolData* body);
// u8 area, i32 guild id, i16 x, i16 y (0x2225): the own or allied guild's mark on the war map.
int Unflat_GuildMark(CProtocolData* body);
