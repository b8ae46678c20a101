#include "Network/LootMessages.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"

namespace {

// A whole answer body, kept for the loot window and the window told; dropped when the body is short.
void HandLootAnswer(const MessageBody& body, uint32_t opcode, int32_t size, loot::Change change) {
    if (MessageBodyTooShort(body, opcode, size, "Loot Box Error")) return;
    screens::Deliver(screens::kLootWindow, change, body.Bytes(0), size_t(body.Size()));
}

}  // namespace

int Unflat_LootNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, loot::kNoticeOpcode, loot::kNoticeSize, "Loot Box Error")) return 0;
    if (body.U8(0) != 0) {
        screens::Deliver(screens::kLootWindow, loot::kRefused, int(body.U8(0)));
        return 0;
    }
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(body.U32(5))) : nullptr;
    if (!script) return 0;
    if (g_pPlayerEntity && body.U32(1) == g_pPlayerEntity->GetId())
        worldmsg::Post("[" + script->name + "] " + worldmsg::Text(3713), 6);
    else
        worldmsg::Post(worldmsg::Text(3714), 6);
    return 0;
}

int Unflat_LootList(CProtocolData* packet) {
    MessageBody body(packet);
    HandLootAnswer(body, loot::kListOpcode, loot::kListAnswerSize, loot::kList);
    return 0;
}

int Unflat_LootRecord(CProtocolData* packet) {
    MessageBody body(packet);
    HandLootAnswer(body, loot::kRecordOpcode, loot::kRecordAnswerSize, loot::kRecord);
    return 0;
}

int Unflat_LootAllList(CProtocolData* packet) {
    MessageBody body(packet);
    HandLootAnswer(body, loot::kAllListOpcode, loot::kAllListAnswerSize, loot::kAllList);
    return 0;
}

int Unflat_LootGetItem(CProtocolData* packet) {
    MessageBody body(packet);
    HandLootAnswer(body, loot::kGetItemOpcode, loot::kGetItemAnswerSize, loot::kGetItem);
    return 0;
}

int Unflat_LootGetRecord(CProtocolData* packet) {
    MessageBody body(packet);
    HandLootAnswer(body, loot::kGetRecordOpcode, loot::kGetRecordAnswerSize, loot::kGetRecord);
    return 0;
}

void RegisterLootProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, loot::kNoticeOpcode, nullptr, Unflat_LootNotice, link0);
    RegisterProtocolKind(core, loot::kListOpcode, Flat_Bytes2, Unflat_LootList, link0);
    RegisterProtocolKind(core, loot::kRecordOpcode, Flat_Bytes1, Unflat_LootRecord, link0);
    RegisterProtocolKind(core, loot::kAllListOpcode, Flat_Bytes1, Unflat_LootAllList, link0);
    RegisterProtocolKind(core, loot::kGetItemOpcode, Flat_Bytes4, Unflat_LootGetItem, link0);
    RegisterProtocolKind(core, loot::kGetRecordOpcode, Flat_Bytes44, Unflat_LootGetRecord, link0);
}
