#include "Network/ItemPetMessages.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "EntityObject/ItemPetErrors.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/WorldMessageKit.h"
#include "item/EquipManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "Actor/NuvorActor.h"

using namespace worldmsg;

namespace {

bool Short(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Item Pet Notice Error");
}

const CItemScript* PetScript(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    return script && IsPetItemKind(script->GetAttribute(0)) ? script : nullptr;
}

// Another player summoned a pet: stage byte at 12 (stage - 1), then the costume or the activity.
int OtherSummon(CProtocolData* packet, uint32_t opcode, int32_t size, bool styled) {
    MessageBody body(packet);
    if (Short(body, opcode, size)) return 1;
    CPlayer* owner = FindPlayer(body.U32(4));
    if (!owner || owner->itemPet) return 0;
    const uint32_t type = body.U32(8);
    const CItemScript* script = PetScript(type);
    const int number = script ? GetItemPetIndex(script->GetAttribute(0)) : 0;
    const int stage = body.U8(12);
    if (!number || stage > 2) return 0;
    ItemPetEntity* pet = styled ? CreateItemPet(owner, number, stage + 1, body.U8(14), body.U8(13))
                                : CreateItemPet(owner, number, stage + 1, -1, -1);
    if (!pet) return 0;
    SetItemPetActive(owner, body.U8(styled ? 15 : 13) != 0);
    pet->petItemType = type;
    pet->UpdateStatBonus();
    return 0;
}

int OtherLeaves(CProtocolData* packet, uint32_t opcode, bool dying) {
    MessageBody body(packet);
    if (Short(body, opcode, 8)) return 1;
    RemoveItemPet(FindPlayer(body.U32(4)), true, dying);
    return 0;
}

// The single item of the pet's type the local player carries; null for none or more than one.
NuvorItem* FindPetItem(const CPlayer& player) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    if (!slots || !player.itemPet) return nullptr;
    NuvorItem* found = nullptr;
    for (int inven = 0; inven < slots->GetInventoryCount(); ++inven)
        for (int slot = 0; slot < slots->GetSlotCount(inven); ++slot)
            if (NuvorItem* item = slots->GetItem(inven, slot); item && item->GetId().type == player.itemPet->petItemType) {
                if (found) return nullptr;
                found = item;
            }
    return found;
}

}  // namespace

bool RequestItemPetDismiss() {
    if (!g_pPlayerEntity || !HasItemPet(g_pPlayerEntity)) return false;
    NuvorItem* item = FindPetItem(*g_pPlayerEntity);
    if (!item) return false;
    return Request()
               .U32(item->GetId().type)
               .U32(item->GetId().id)
               .U8(uint8_t(item->inven))
               .U8(uint8_t(item->slot))
               .Send(kItemPetDismissOpcode) == 0;
}

int UnFlat_ITEMPET_Dismiss(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetDismissOpcode, 11)) return 1;
    if (const int result = body.U8(0)) {
        ShowItemPetError(result);
        return 0;
    }
    if (!g_pPlayerEntity || !HasItemPet(g_pPlayerEntity)) return 0;
    RemoveItemPet(g_pPlayerEntity, true, false);
    Post(Text(5047), 6);
    return 0;
}

int Unflat_SummonItemPet(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kSummonItemPetOpcode, 15)) return 1;
    if (CPlayer* owner = FindPlayer(body.U32(4)))
        CreateItemPetForItem(owner, body.U32(8), body.U8(12), body.U8(13), body.U8(14));
    return 0;
}

int UnFlat_ITEMPET_OtherSummon(CProtocolData* packet) {
    return OtherSummon(packet, kItemPetOtherSummonOpcode, 14, false);
}

int UnFlat_ITEMPET_OtherSummonStyled(CProtocolData* packet) {
    return OtherSummon(packet, kItemPetOtherSummonStyledOpcode, 16, true);
}

int UnFlat_ITEMPET_OtherDismiss(CProtocolData* packet) { return OtherLeaves(packet, kItemPetOtherDismissOpcode, false); }

int UnFlat_ITEMPET_OtherDead(CProtocolData* packet) { return OtherLeaves(packet, kItemPetOtherDeadOpcode, true); }

int UnFlat_ITEMPET_OtherGrow(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetOtherGrowOpcode, 9)) return 1;
    CPlayer* owner = FindPlayer(body.U32(4));
    const int next = body.U8(8);
    if (!HasItemPet(owner) || (next != 1 && next != 2)) return 0;
    ItemPetEntity* pet = owner->itemPet;
    if (pet->GetStage() >= next + 1) return 0;
    // The recorded stage stays; only the mesh grows.
    NuvorActorInstance* instance = pet->GetActor() ? pet->GetActor()->GetActorInstance() : nullptr;
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangePetStyle(pet->petNumber - 1, instance, pet->GetStage(), next + 1, nullptr);
    pet->UpdateStatBonus();
    SetItemPetActive(owner, true);
    return 0;
}

int UnFlat_ITEMPET_OtherActivity(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetOtherActivityOpcode, 9)) return 1;
    if (CPlayer* owner = FindPlayer(body.U32(4)); HasItemPet(owner)) SetItemPetActive(owner, body.U8(8) != 0);
    return 0;
}

void RegisterItemPetProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kItemPetDismissOpcode, Flat_Bytes10, UnFlat_ITEMPET_Dismiss, kProtoFlagLink0);
    RegisterProtocolKind(core, kSummonItemPetOpcode, nullptr, Unflat_SummonItemPet, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherSummonOpcode, nullptr, UnFlat_ITEMPET_OtherSummon, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherDismissOpcode, nullptr, UnFlat_ITEMPET_OtherDismiss, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherGrowOpcode, nullptr, UnFlat_ITEMPET_OtherGrow, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherDeadOpcode, nullptr, UnFlat_ITEMPET_OtherDead, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherActivityOpcode, nullptr, UnFlat_ITEMPET_OtherActivity, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherSummonStyledOpcode, nullptr, UnFlat_ITEMPET_OtherSummonStyled,
                         kProtoFlagLink0);
}
