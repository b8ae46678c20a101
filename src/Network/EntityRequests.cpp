/*
 * Builds the bodies of the player's requests and registers how they are packed and who handles
 * their answers. A send function appends its fields in wire order to a Block, which hands the
 * bytes to the disposer. No length goes with them, so the packer registered for the opcode must
 * match the number of bytes written. The few answers handled here go to the local player or the
 * guild data.
 */
#include "Network/EntityRequests.h"

#include "Network/ItemUseMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "tables/TextMgr.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

#include <cstring>
#include <vector>

namespace {

// A growing byte buffer for one request. The order of calls is the wire layout, with no padding
// between fields.
class Block {
public:
    void U32(uint32_t v) {
        // Low byte first, whatever the machine's order: 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void U16(uint16_t v) {
        m_bytes.push_back(uint8_t(v));
        m_bytes.push_back(uint8_t(v >> 8));
    }
    void F32(float v) {
        uint32_t bits;
        // Copies the bit pattern instead of converting the number: 1.0 becomes 0x3F800000, not 1.
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Vec(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Key(const EntityKey& k) {
        U32(k.type);
        U32(k.id);
    }
    void U8(uint8_t v) { m_bytes.push_back(v); }
    // 0 when the request went out or was queued, 1 when it did not (or there is no core).
    int Send(uint32_t opcode) const {
        CDisposer* core = CDisposer::GetInstance();
        // Only a pointer is passed. A block shorter than its packer expects would be read past its
        // end, so change both together.
        return core ? core->SendProtocol(opcode, m_bytes.data(), g_NullNuvorID2) : 1;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// The guild summary answer (52 bytes) fills that guild's record, whose name the names over heads
// and the statues then show.
int Unflat_GuildSummary(CProtocolData* packet) {
    const MessageBody in(packet);
    // A short answer is dropped without a report and still returns 0.
    if (!in.Has(0, 52)) return 0;
    if (GuildDataManager* guilds = g_pGuildDataMgr) guilds->ApplyGuildSummary(in.Bytes(0));
    return 0;
}

// The gathering start's answer (1 byte: result) and its end's (3: result, i16 new proficiency),
// both for the local player.
int Unflat_GatherStart(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 1)) return 0;
    if (CPlayer* player = g_pPlayerEntity) player->OnGatherStartAnswer(in.U8(0));
    return 0;
}

int Unflat_GatherEnd(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, 3)) return 0;
    // The proficiency starts at byte 1, directly after the result, and is signed.
    if (CPlayer* player = g_pPlayerEntity) player->OnGatherEndAnswer(in.U8(0), int16_t(in.U16(1)));
    return 0;
}

}  // namespace

// Codes 1 to 21 index the table at code - 1, so code 3 shows text 6479. Any other code, or a
// missing text, still posts an empty line. A new code needs both a table entry and a higher bound.
void ShowGatherError(int code) {
    static constexpr int kTexts[] = {6527, 6528, 6479, 6480, 6529, 2134, 2312, 6530, 6483, 6484, 6485,
                                     1007, 6485, 6531, 6432, 6433, 2308, 600030, 85, 6500, 6510};
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = code >= 1 && code <= 21 && texts ? texts->GetText(kTexts[code - 1]) : nullptr;
    screens::PostLine(text ? text : "", 12);
}

// The third argument packs the request and the fourth handles the answer; a null handler marks a
// request without one. The packer sizes equal the sums of the fields written below, for example 4
// + 12 + 12 + 8 = 36 for the move report.
void RegisterEntityRequests(CDisposer& core) {
    RegisterProtocolKind(core, kMoveReportOpcode, Flat_Bytes36, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kFacingReportOpcode, Flat_Bytes4, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kPathMoveReportOpcode, Flat_Bytes44, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kPullReportOpcode, Flat_Bytes22, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kLeaveAttackOpcode, Flat_Empty, nullptr, kProtoFlagLink0);
    // 0x1A1C (the U key's request) has no kind: sending it gives 1 and puts nothing on the wire.
    RegisterProtocolKind(core, kAutoControlOpcode, Flat_Bytes205, Unflat_Skip1, kProtoFlagLink0);  // the answer changes nothing
    RegisterProtocolKind(core, kAttackRequestOpcode, Flat_Bytes25, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kGatherStartOpcode, Flat_Bytes8, Unflat_GatherStart, kProtoFlagLink0);
    // One kind serves both directions with different sizes: 1 byte goes out and the 3-byte
    // gathering result comes back.
    RegisterProtocolKind(core, kGatherCancelOpcode, Flat_Bytes1, Unflat_GatherEnd, kProtoFlagLink0);
    RegisterProtocolKind(core, kObjectUseOpcode, Flat_Bytes8, Unflat_ItemEntityAction, kProtoFlagLink0);
    RegisterProtocolKind(core, kObjectDoneOpcode, Flat_Bytes8, Unflat_ItemMagicBoxOpen, kProtoFlagLink0);
    RegisterProtocolKind(core, kGuildSummaryOpcode, Flat_Bytes4, Unflat_GuildSummary, kProtoFlagLink0);
}

void SendKeyURequest() {
    Block b;
    b.Key(EntityKey());
    b.Send(kKeyURequestOpcode);
}

void SendLeaveAttack() {
    // The request carries {0, null key} as its argument; its packer writes no body.
    const uint32_t argument[3] = {0, 0, 0};
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kLeaveAttackOpcode, argument, g_NullNuvorID2);
}

void SendMoveReport(uint32_t state, const Vector3& position, const Vector3& moveTarget, const EntityKey& target) {
    Block b;
    b.U32(state);
    b.Vec(position);
    b.Vec(moveTarget);
    b.Key(target);
    b.Send(kMoveReportOpcode);
}

void SendFacing(float yaw) {
    Block b;
    b.F32(yaw);
    b.Send(kFacingReportOpcode);
}

void SendPathMoveReport(uint32_t state, const Vector3& position, const Vector3& moveTarget, const EntityKey& target,
                        int32_t phase, float yaw) {
    Block b;
    b.U32(state);
    b.Vec(position);
    b.Vec(moveTarget);
    b.Key(target);
    // Phase 0 is sent as 1; other values go out unchanged. With the yaw, these are the 8 bytes
    // beyond the plain move report, 44 in all.
    b.U32(uint32_t(phase == 0 ? 1 : phase));
    b.F32(yaw);
    b.Send(kPathMoveReportOpcode);
}

void SendPullReport(const EntityKey& key, uint16_t skill, const Vector3& position) {
    Block b;
    b.U32(key.type);
    b.U32(key.id);
    b.U16(skill);
    b.Vec(position);
    b.Send(kPullReportOpcode);
}

// Shares the opcode and the 22-byte layout of SendPullReport, but the first eight bytes hold two
// ids instead of one key's type and id.
void SendPulledReport(uint32_t pullerId, uint32_t pulledId, uint16_t skill, const Vector3& position) {
    Block b;
    b.U32(pullerId);
    b.U32(pulledId);
    b.U16(skill);
    b.Vec(position);
    b.Send(kPullReportOpcode);
}

// The body is 8 + 4 + 12 + 1 = 25 bytes, as registered.
void SendAttackRequest(const EntityKey& target, int32_t mode, const Vector3& position, bool forceAttack) {
    Block b;
    b.Key(target);
    b.U32(uint32_t(mode));
    b.Vec(position);
    b.U8(forceAttack ? 1 : 0);
    b.Send(kAttackRequestOpcode);
}

void SendGatherStartRequest(const EntityKey& object) {
    Block b;
    b.Key(object);
    b.Send(kGatherStartOpcode);
}

void SendGatherCancelRequest() {
    Block b;
    b.U8(0);
    b.Send(kGatherCancelOpcode);
}

void SendObjectUseRequest(const EntityKey& object) {
    Block b;
    b.Key(object);
    b.Send(kObjectUseOpcode);
}

void SendShopVisitRequest(uint32_t ownerId) {
    Block b;
    b.U32(ownerId);
    b.Send(kShopVisitOpcode);
}

// Passes the send result on, so a caller can tell whether the request was accepted.
int SendGuildSummaryRequest(uint32_t guildId) {
    Block b;
    b.U32(guildId);
    return b.Send(kGuildSummaryOpcode);
}

namespace {
bool AutoOptionByte(uint32_t options, int bit) { return (options >> bit) & 1u; }
// Overwrites bytes in place, low byte first, and does not grow the buffer; the range must already
// exist. With 2 bytes the upper half of the value is dropped.
void PutAt(std::vector<uint8_t>& out, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
}  // namespace

std::vector<uint8_t> EncodeAutoControlSettings(const AutoControlSettings& s) {
    // Filled with zeros first, so bytes that no line below writes go out as 0.
    std::vector<uint8_t> out(AutoControlSettings::kSize, 0);
    out[0] = s.active;
    PutAt(out, 1, 1, 4);
    out[5] = AutoOptionByte(s.options, 13);
    out[6] = AutoOptionByte(s.options, 14);
    out[7] = AutoOptionByte(s.options, 15);
    for (size_t k = 0; k < 2; ++k) {
        // Two item blocks of 15 bytes, at 8 and 23. The second takes its switch from option bit
        // 12, its type at 24, id at 28, value at 32 and interval at 34, ending where the skills
        // begin at 38.
        const size_t at = 8 + 15 * k;
        out[at] = AutoOptionByte(s.options, 11 + int(k));
        PutAt(out, at + 1, s.itemType[k], 4);
        PutAt(out, at + 5, s.itemId[k], 4);
        PutAt(out, at + 9, uint32_t(s.itemValue[k]), 2);
        PutAt(out, at + 11, uint32_t(s.itemInterval[k]), 4);
    }
    for (size_t i = 0; i < size_t(AutoControlSettings::kSkillSlots); ++i) {
        // Skill blocks of 7 bytes: slot 2 starts at 52, with its switch from option bit 3, its id
        // at 53 and its interval at 55.
        const size_t at = 38 + 7 * i;
        out[at] = AutoOptionByte(s.options, 1 + int(i));
        PutAt(out, at + 1, s.skillIds[i], 2);
        PutAt(out, at + 3, uint32_t(s.skillInterval[i]), 4);
    }
    return out;
}

int SendAutoControlSettings(const AutoControlSettings& settings) {
    CDisposer* core = CDisposer::GetInstance();
    const std::vector<uint8_t> body = EncodeAutoControlSettings(settings);
    // The encoded buffer lives only until this function returns. Without a core the result is 1,
    // as with Block::Send.
    return core ? core->SendProtocol(kAutoControlOpcode, body.data(), g_NullNuvorID2) : 1;
}
