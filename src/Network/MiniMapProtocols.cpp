/*
 * Decodes the war's notices into one shared board and tells the windows which part of it changed.
 * A notice is read completely into locals and copied to the board only when every read succeeded,
 * so a short packet returns 1 and leaves the board as it was. The windows are told after the copy,
 * because the change number carries no data and they look at the board. Only the answer to a map
 * click bypasses the board and delivers its result as a value.
 */
#include "Network/MiniMapProtocols.h"
#include "Network/WorldMessageKit.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/IndunMessages.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/MiniMapRequests.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Writes the entry only after all three words have been read, so a failed read leaves it
// untouched.
bool ReadEntry(CProtocolData* body, StatueOwnerNotice& entry) {
    uint32_t words[3] = {};
    for (uint32_t& word : words)
        if (body->ReadU32(&word) != 0) return false;
    entry.statueId = int32_t(words[0]);
    entry.value = int32_t(words[1]);
    entry.ownerGuild = int32_t(words[2]);
    return true;
}

// The war map is told first, then the mini map.
void TellMaps(int change) {
    screens::TellWindow(screens::kGuildWarMapWindow, change);
    screens::TellWindow(screens::kMiniMapWindow, change);
}

}  // namespace

// Holds just the latest notice of each kind; the next one overwrites it.
MiniMapBoard& GetMiniMapBoard() {
    static MiniMapBoard board;
    return board;
}

// The casts keep the low 16 bits, so -1 would go out as 65535; the caller has to pass coordinates
// within the map's box.
int SendMapClick(int x, int y) { return worldmsg::Request().U16(uint16_t(x)).U16(uint16_t(y)).Send(kMapClickOpcode); }

int Unflat_StatueOwner(CProtocolData* body) {
    StatueOwnerNotice notice;
    if (!ReadEntry(body, notice)) return 1;
    GetMiniMapBoard().owner = notice;
    TellMaps(minimapmsg::kStatueOwner);
    return 0;
}

int Unflat_StatueOwners(CProtocolData* body) {
    StatueOwnersNotice notice;
    if (body->ReadU8(&notice.flag) != 0 || body->ReadU8(&notice.count) != 0) return 1;
    // All three entries are read whatever the count says, since the body has a fixed size: 2 + 3 *
    // 12 = 38 bytes. Flag and count are stored as sent, for the windows to apply.
    for (StatueOwnerNotice& entry : notice.entries)
        if (!ReadEntry(body, entry)) return 1;
    GetMiniMapBoard().owners = notice;
    // The score window starts over (asking for fresh points) with the area's statues and the count
    // the own guild holds.
    screens::TellWindow(screens::kAreaWarScoreWindow, minimapmsg::kStatueOwners);
    TellMaps(minimapmsg::kStatueOwners);
    return 0;
}

int Unflat_GuildTarget(CProtocolData* body) {
    GuildTargetNotice notice;
    uint32_t guild = 0;
    uint32_t coordinates[3] = {};
    if (body->ReadU8(&notice.area) != 0 || body->ReadU32(&guild) != 0) return 1;
    for (uint32_t& word : coordinates)
        if (body->ReadU32(&word) != 0) return 1;
    notice.guildId = int32_t(guild);
    // The words hold the bits of floats, so they are copied, not converted: 0x3F800000 becomes
    // 1.0, where a cast would give 1065353216.
    std::memcpy(&notice.position.x, &coordinates[0], 4);
    std::memcpy(&notice.position.y, &coordinates[1], 4);
    std::memcpy(&notice.position.z, &coordinates[2], 4);
    GetMiniMapBoard().target = notice;
    TellMaps(minimapmsg::kGuildTarget);
    return 0;
}

int Unflat_StatueAttack(CProtocolData* body) {
    AttackAlertNotice notice;
    uint32_t words[3] = {};
    for (uint32_t& word : words)
        if (body->ReadU32(&word) != 0) return 1;
    if (body->ReadU8(&notice.blink) != 0) return 1;
    notice.area = int32_t(words[0]);
    notice.statueId = int32_t(words[1]);
    notice.value = int32_t(words[2]);
    GetMiniMapBoard().attack = notice;
    // TellMaps is not used here, because the alert goes to the score window and the mini map but
    // not to the war map.
    screens::TellWindow(screens::kAreaWarScoreWindow, minimapmsg::kStatueAttack);
    screens::TellWindow(screens::kMiniMapWindow, minimapmsg::kStatueAttack);
    worldmsg::PlaySound("hb_attack.wav");
    worldmsg::Post(worldmsg::Text(2137), 6);
    return 0;
}

int Unflat_MapClick(CProtocolData* body) {
    uint8_t result = 0;
    if (body->ReadU8(&result) != 0) return 1;
    // A result of 0 counts as handled and tells no window anything.
    if (result != 0) screens::Deliver(screens::kGuildWarMapWindow, minimapmsg::kMapClickRefused, result);
    return 0;
}

int Unflat_GuildMark(CProtocolData* body) {
    uint8_t area = 0;
    uint32_t guild = 0;
    // ReadU16 stores into a 32-bit variable, hence the wider type. The casts to int16_t below
    // bring back the sign: 0xFFFF becomes -1.
    uint32_t x = 0, y = 0;
    if (body->ReadU8(&area) != 0 || body->ReadU32(&guild) != 0 || body->ReadU16(&x) != 0 || body->ReadU16(&y) != 0)
        return 1;
    GetMiniMapBoard().mark = {area, guild, int16_t(x), int16_t(y)};
    screens::TellWindow(screens::kGuildWarMapWindow, minimapmsg::kGuildMark);
    return 0;
}

void RegisterMiniMapProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kStatueOwnerOpcode, Flat_Empty, Unflat_StatueOwner, kProtoFlagLink0);
    // The request carries the war zone's type (1 byte); the answer is the owners.
    RegisterProtocolKind(core, kStatueOwnersOpcode, Flat_Bytes1, Unflat_StatueOwners, kProtoFlagLink0);
    RegisterProtocolKind(core, kGuildTargetOpcode, Flat_Empty, Unflat_GuildTarget, kProtoFlagLink0);
    RegisterProtocolKind(core, kStatueAttackOpcode, Flat_Empty, Unflat_StatueAttack, kProtoFlagLink0);
    // The opcode serves both directions: out go the two u16 of SendMapClick, back comes the
    // one-byte result.
    RegisterProtocolKind(core, kMapClickOpcode, Flat_Bytes4, Unflat_MapClick, kProtoFlagLink0);
    RegisterProtocolKind(core, kGuildMarkOpcode, Flat_Empty, Unflat_GuildMark, kProtoFlagLink0);
    // The feature bar's dungeon list request (its mail-open request is the mail messages').
    RegisterProtocolKind(core, kIndunListRequestOpcode, Flat_Empty, Unflat_IndunList, kProtoFlagLink0);
}
