#include "Network/CharacterLevelMessages.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"

using namespace worldmsg;

namespace {

// 0x1809: 2 bytes not read, experience low and high, the monster kill count.
constexpr int32_t kCharacterExpSize = 12;
// 0x1845: 4 bytes not read, the player id, the conqueror level.
constexpr int32_t kConquerorLevelSize = 12;

bool Short(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Character Level Error");
}

}  // namespace

int Unflat_CharacterExp(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kCharacterExpOpcode, kCharacterExpSize)) return 0;
    if (CPlayer* player = g_pPlayerEntity) {
        player->SetExperience(body.U32(2), body.U32(6));
        player->monsterKills = int16_t(body.U16(10)) % 100;
    }
    return 0;
}

int Unflat_ConquerorLevel(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kConquerorLevelOpcode, kConquerorLevelSize)) return 0;
    const uint32_t id = body.U32(4);
    const int32_t level = body.I32(8);
    if (g_pPlayerEntity && g_pPlayerEntity->key.id == id) {
        g_pPlayerEntity->SetConquerorLevel(level);
        return 0;
    }
    // Another player only learns its level; its notices are the local player's alone.
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindPlayerById(id) : nullptr;
    if (auto* other = dynamic_cast<CPlayer*>(entity))
        if (CharacterStatusRecord* status = other->GetStatus()) status->conquerorLevel = int16_t(level);
    return 0;
}

void RegisterCharacterLevelProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kCharacterExpOpcode, nullptr, Unflat_CharacterExp, kProtoFlagLink0);
    RegisterProtocolKind(core, kConquerorLevelOpcode, Flat_Bytes4, Unflat_ConquerorLevel, kProtoFlagLink0);
}
