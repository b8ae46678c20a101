/*
 * Packs an item's socket question for the server and hands its answer to the item manager.
 * RegisterItemProcessProtocols ties both directions to one opcode, which also names the request
 * lock that the reader frees.
 */
#include "Network/ItemProcessProtocols.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "item/NuvorItemManager.h"

int Flat_ItemProcess(CProtocolData* packet, const void* argumentBlock) {
    const auto* request = static_cast<const SocketInfoRequest*>(argumentBlock);
    if (!packet || !request) return 1;
    // Without a local player the id goes out as 0 and the request is still written.
    const uint32_t characterId = g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0;
    uint8_t bytes[12];
    const uint32_t words[3] = {request->itemType, request->itemId, characterId};
    // Low byte first whatever the host's byte order: 0x2311 becomes 11 23 00 00.
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < 4; ++b) bytes[4 * w + b] = uint8_t(words[w] >> (8 * b));
    return packet->WriteBytes(int32_t(sizeof bytes), bytes) == 0 ? 0 : 1;
}

int Unflat_ItemProcess(CProtocolData* body) {
    uint8_t bytes[SocketRecord::kAnswerSize];
    SocketAnswer answer;
    const bool whole = body && body->ReadBytes(int32_t(sizeof bytes), bytes) == 0 && answer.Read(bytes, sizeof bytes);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (whole && items) {
        items->OnSocketAnswer(answer);
        return 0;
    }
    // A cut answer is still the answer: the request may be sent again.
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(RCM_ITEM_PROCESS));
    // Reached with a whole body only when no item manager exists; that still counts as read.
    return whole ? 0 : 1;
}

void RegisterItemProcessProtocols(CDisposer& core) {
    RegisterProtocolKind(core, RCM_ITEM_PROCESS, Flat_ItemProcess, Unflat_ItemProcess, kProtoFlagLink0);
}
