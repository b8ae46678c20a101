/*
 * Supplies stock handlers for message kinds: packers that copy a fixed number of bytes from the
 * caller's block, readers that drop a record, and two that pass guild news to the guild manager.
 * Packers give 0 for success and 1 for failure. SetGameStarted sets the flag that
 * Unflat_GuildNamed tests, so guild names arriving before it are ignored.
 */
#include "Network/SharedPackers.h"

#include "Guild/GuildDataManager.h"
#include "Network/MessageBody.h"

#include <cstring>

namespace {
bool g_gameStarted = false;

// Nothing here knows the block's real length, so the caller must supply at least count bytes.
int AppendBlock(CProtocolData* packet, const void* argumentBlock, int32_t count) {
    if (!packet || !argumentBlock) return 1;
    // A block that does not fit is a failure: the message must not go out with an empty body.
    return packet->WriteBytes(count, argumentBlock) == 0 ? 0 : 1;
}
}  // namespace

bool IsGameStarted() { return g_gameStarted; }
void SetGameStarted(bool started) { g_gameStarted = started; }

int Flat_Empty(CProtocolData*, const void*) { return 0; }
int Flat_Empty(CProtocolData*) { return 0; }

#define KAVEL_DEFINE_FLAT_BYTES(n) \
    int Flat_Bytes##n(CProtocolData* packet, const void* argumentBlock) { return AppendBlock(packet, argumentBlock, n); }
// One function per size in the header's list; a new size is added there, which declares and
// defines it together.
KAVEL_FLAT_BYTES_SIZES(KAVEL_DEFINE_FLAT_BYTES)
#undef KAVEL_DEFINE_FLAT_BYTES

int Flat_Bytes18Strict(CProtocolData* packet, const void* argumentBlock) {
    if (!packet || !argumentBlock) return 1;
    return packet->WriteBytes(18, argumentBlock) == 0 ? 0 : 1;
}

int Unflat_Skip1(CProtocolData* body) {
    uint8_t record[1];
    body->ReadBytes(sizeof(record), record);
    return 0;
}

int Unflat_Skip4(CProtocolData* body) {
    uint8_t record[4];
    body->ReadBytes(sizeof(record), record);
    return 0;
}

int Unflat_Skip9(CProtocolData* body) {
    uint8_t record[9];
    body->ReadBytes(sizeof(record), record);
    return 0;
}

int ReadUnusedBody(CProtocolData* packet, uint32_t opcode, int32_t size) {
    MessageBody body(packet);
    return MessageBodyTooShort(body, opcode, size, "Unused Body Check") ? 1 : 0;
}

int Unflat_GuildResult(CProtocolData* body) {
    uint8_t record[2] = {};
    body->ReadBytes(sizeof(record), record);  // a short body leaves code 0: nothing shown
    if (record[0] != 0 && g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(record[0]);
    return 0;
}

int Unflat_GuildNamed(CProtocolData* body) {
    if (!IsGameStarted() || !g_pGuildDataMgr) return 0;
    uint8_t record[22] = {};
    if (body->ReadBytes(sizeof(record), record) != 0) return 0;  // nothing to name
    // Low byte first, each byte widened before its shift: 10 27 00 00 gives 10000.
    uint32_t guildId = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24;
    // 19 zeroed bytes for 18 copied, so a name that fills its field still ends in a zero.
    char name[19] = {};
    std::memcpy(name, record + 4, 18);
    g_pGuildDataMgr->OnGuildCreated(int32_t(guildId), name);
    return 0;
}
