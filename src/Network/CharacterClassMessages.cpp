#include "Network/CharacterClassMessages.h"

#include "EntityObject/Biotic.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"

using namespace worldmsg;

namespace {

// 0x180B: result, the new type word, 4 bytes not read, the status block.
constexpr int32_t kChangeClassSize = 9 + CharacterStatusMessage::kWordCount * 4;
// 0x180C: result, the player's key, its new type word, 4 bytes not read.
constexpr int32_t kChangeClassNoticeSize = 17;

bool ClassChangeShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Class Change Error");
}

// Only players change class; a type word of another kind would refile the entity as a stranger.
bool IsPlayerType(uint32_t typeWord) { return (typeWord >> 16) == 3; }

}  // namespace

int Unflat_ChangeClass(CProtocolData* packet) {
    MessageBody body(packet);
    if (ClassChangeShort(body, kChangeClassOpcode, kChangeClassSize)) return 1;
    CPlayer* local = g_pPlayerEntity;
    const uint32_t newType = body.U32(1);
    if (body.U8(0) != 0 || !local || !IsPlayerType(newType)) return 0;
    local->ChangeType(newType);
    CharacterStatusMessage status;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) status.words[i] = body.U32(9 + 4 * i);
    local->ApplyCharacterStatus(&status);
    return 0;
}

int Unflat_ChangeClassNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (ClassChangeShort(body, kChangeClassNoticeOpcode, kChangeClassNoticeSize)) return 1;
    const uint32_t newType = body.U32(9);
    if (body.U8(0) != 0 || !IsPlayerType(newType)) return 0;
    auto* player = dynamic_cast<CPlayer*>(Find(KeyAt(body, 1)));
    if (player) player->ChangeType(newType);
    return 0;
}

void RegisterCharacterClassProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kChangeClassOpcode, Flat_Bytes16, Unflat_ChangeClass, kProtoFlagLink0);
    RegisterProtocolKind(core, kChangeClassNoticeOpcode, nullptr, Unflat_ChangeClassNotice, kProtoFlagLink0);
}
