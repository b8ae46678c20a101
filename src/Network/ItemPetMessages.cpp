#include "Network/ItemPetMessages.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/base/BugReport.h"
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

int UnFlat_ITEMPET_Summon(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetSummonOpcode, 17)) return 1;
    if (const int result = body.U8(0)) {
        ShowItemPetError(result);
        return 0;
    }
    CPlayer* player = g_pPlayerEntity;
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots || player->itemPet) return 0;
    NuvorItem* item = slots->GetItem(body.U8(9), body.U8(10));
    if (!item || item->GetId().type != body.U32(1) || item->GetId().id != body.U32(5) ||
        !IsPetItemKind(item->GetAttribute(0))) {
        SendBugReport(6200, "Pet Item Server Info != Client Info",
                      "The summoned pet item differs from the client's; a deep trace of the pet item is needed.");
        return 0;
    }
    const int costume = item->GetOption(60);
    ItemPetEntity* pet = CreateItemPet(player, GetItemPetIndex(item->GetAttribute(0)), item->GetOption(41) + 1,
                                       costume / 256, costume % 256);
    if (!pet) return 0;
    const bool active = body.U8(12) != 0;
    SetItemPetActive(player, active);
    if (pet->IsLootingPet()) pet->lootFilter = uint32_t(item->GetOption(61));
    pet->petItemType = item->GetId().type;
    pet->UpdateStatBonus();
    Post(Text(active ? 5046 : 5253), 6);
    return 0;
}

int UnFlat_ITEMPET_PetDead(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetDeadOpcode, 10)) return 1;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    if (!HasItemPet(player)) {
        SendBugReport(6200, "UnFlat_ITEMPET_PetDead[==> Pet is not Active]", "");
        return 0;
    }
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    if (NuvorItem* item = slots ? slots->FindItemByItemId(body.U32(4)) : nullptr) item->SetOption(47, 1);
    RemoveItemPet(player, true, true);
    Post(Text(5040), 6);
    return 0;
}

int UnFlat_ITEMPET_Grow(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetGrowOpcode, 11)) return 1;
    CPlayer* player = g_pPlayerEntity;
    const int next = body.U8(10);
    if (!HasItemPet(player) || (next != 1 && next != 2)) return 0;
    ItemPetEntity* pet = player->itemPet;
    if (pet->GetStage() >= next + 1) return 0;
    pet->StartPetEffect(52);
    CItemScriptManager* scripts = GetItemScriptManager();
    NuvorActorInstance* instance = pet->GetActor() ? pet->GetActor()->GetActorInstance() : nullptr;
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        equipment->ChangePetStyle(pet->petNumber - 1, instance, pet->GetStage(), next + 1,
                                  scripts ? scripts->Find(int(body.U32(0))) : nullptr);
    // The information answer would bring the stage; it is taken at once here.
    pet->SetStage(next + 1);
    pet->UpdateStatBonus();
    SetItemPetActive(player, true);
    Post(Text(4051), 6);
    return 0;
}

int UnFlat_ITEMPET_Emote(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetEmoteOpcode, 1)) return 1;
    if (!HasItemPet(g_pPlayerEntity)) return 0;
    g_pPlayerEntity->itemPet->emoteFlag = 1;
    Post(Text(5252), 6);
    return 0;
}

int UnFlat_ITEMPET_Activity(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetActivityOpcode, 1)) return 1;
    if (!HasItemPet(g_pPlayerEntity)) return 0;
    const bool active = body.U8(0) != 0;
    SetItemPetActive(g_pPlayerEntity, active);
    if (!active) Post(Text(5250), 6);
    return 0;
}

int UnFlat_ITEMPET_Hungry(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kItemPetHungryOpcode, 4)) return 1;
    if (!HasItemPet(g_pPlayerEntity)) return 0;
    ItemPetEntity* pet = g_pPlayerEntity->itemPet;
    if (pet->effectMode != 1) pet->savedEffectMode = pet->effectMode;
    pet->StopModeEffect(pet->effectMode);
    pet->SetMode(2);
    Post(Text(5249), 6);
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
    RegisterProtocolKind(core, kItemPetSummonOpcode, Flat_Bytes10, UnFlat_ITEMPET_Summon, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetDismissOpcode, Flat_Bytes10, UnFlat_ITEMPET_Dismiss, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetDeadOpcode, nullptr, UnFlat_ITEMPET_PetDead, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetGrowOpcode, nullptr, UnFlat_ITEMPET_Grow, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetEmoteOpcode, nullptr, UnFlat_ITEMPET_Emote, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetActivityOpcode, nullptr, UnFlat_ITEMPET_Activity, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetHungryOpcode, nullptr, UnFlat_ITEMPET_Hungry, kProtoFlagLink0);
    RegisterProtocolKind(core, kSummonItemPetOpcode, nullptr, Unflat_SummonItemPet, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherSummonOpcode, nullptr, UnFlat_ITEMPET_OtherSummon, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherDismissOpcode, nullptr, UnFlat_ITEMPET_OtherDismiss, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherGrowOpcode, nullptr, UnFlat_ITEMPET_OtherGrow, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherDeadOpcode, nullptr, UnFlat_ITEMPET_OtherDead, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherActivityOpcode, nullptr, UnFlat_ITEMPET_OtherActivity, kProtoFlagLink0);
    RegisterProtocolKind(core, kItemPetOtherSummonStyledOpcode, nullptr, UnFlat_ITEMPET_OtherSummonStyled,
                         kProtoFlagLink0);
}
