/*
 * Applies the server's answers and notices on styles, pet styles, entity effects and the divorce.
 * Each handler measures the body first, then reads fields at fixed offsets and passes the outcome
 * to a window, an entity or the local player's item slots. The two pet style handlers share one
 * routine for the item change, and the local player's own style change reports to the shop window
 * just as a purchase answer does. The map of running effect handles is the one state kept here
 * between messages. The registration at the end ties each opcode to its packer and handler.
 */
#include "Network/AppearanceNoticeMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/ItemPetErrors.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "effectengine/CommandEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <map>

using namespace worldmsg;

namespace {

// The smallest body each handler accepts, reaching to the end of its last field: the style change
// ends with a U16 at offset 10, hence 12.
constexpr int32_t kStyleBuySize = 1, kStyleChangeSize = 12, kSideEffectSize = 5, kEntityEffectSize = 10;
constexpr int32_t kDivorceSize = 1;
constexpr int32_t kPetStyleAnswerSize = 13;
constexpr int kWeddingRingKind = 130;

// True means the handler must leave before it reads a field.
bool AppearanceShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Appearance Notice Error");
}

// The style shop's answer texts; without the shop window nothing shows them.
void ShowStyleResult(int result) { screens::Deliver(screens::kStyleShopWindow, appearance::kStyleBought, result); }

// Chooses the catalog entry by the type word of the player's key; every type but the two named
// ones falls back to 64.
int FormEffectEntry(uint32_t typeWord) { return typeWord == 213046 ? 228 : typeWord == 213047 ? 229 : 64; }

// The mode-0 effect of 0x1846 per entity, so mode 1 can stop it.
std::map<EntityKey, int>& EntityEffects() {
    // Built on the first call and shared by later ones. The map is keyed by the entity's key, so
    // it holds no pointer to an entity.
    static std::map<EntityKey, int> handles;
    return handles;
}

}  // namespace

// The request has no fields. Its answer comes back under the same opcode and ends in
// Unflat_SetDivorce, where the ring is removed.
int SendDivorce() { return Request().Send(kSetDivorceOpcode); }

int Unflat_StyleBuy(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kStyleBuyOpcode, kStyleBuySize)) return 0;
    ShowStyleResult(body.U8(0));
    return 0;
}

int Unflat_StyleCoupon(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kStyleCouponOpcode, kStyleBuySize)) return 0;
    screens::Deliver(screens::kStyleCouponWindow, appearance::kCouponUsed, body.U8(0));
    return 0;
}

// The pet style answers: result, the pet item (type word, id) and its new style (option 60).
void ApplyPetStyleAnswer(const MessageBody& body) {
    const int result = body.U8(0);
    if (result != 0) {
        ShowItemPetError(result);
        return;
    }
    // Without a local player there are no slots to change, and a successful answer has no effect
    // here.
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // The style word is the low byte and the upper 24 bits of the answer's value.
    const uint32_t style = body.U32(9);
    // The words at 1 and 5 name the pet item. A style value of 0x00012C05 is handed over as 300
    // (the upper 24 bits) and 5 (the low byte).
    if (slots) slots->ItemPetOptionResult(body.U32(1), body.U32(5), -1, -1, style >> 8, int(style & 0xFF));
}

int Unflat_PetStyleBuy(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kPetStyleBuyOpcode, kPetStyleAnswerSize)) return 0;
    ApplyPetStyleAnswer(body);
    return 0;
}

int Unflat_PetStyleCoupon(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kPetStyleCouponOpcode, kPetStyleAnswerSize)) return 0;
    ApplyPetStyleAnswer(body);
    // A refusal has already been shown by ApplyPetStyleAnswer, so the coupon window hears of a
    // success only and the value is a plain 0.
    if (body.U8(0) != 0) return 0;
    screens::Deliver(screens::kPetStyleCouponWindow, appearance::kCouponUsed, 0);
    return 0;
}

int Unflat_StyleChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kStyleChangeOpcode, kStyleChangeSize)) return 0;
    // The key may name any kind of entity. The cast gives null for one that is not a player and
    // for an entity that was not found, so one test covers both.
    auto* player = dynamic_cast<CPlayer*>(Find(KeyAt(body, 0)));
    if (!player) return 0;
    const uint8_t variant = body.U8(8);
    // A hair beyond the 20 the appear record allows is refused like there.
    if (variant >= 20) return 0;
    // The second argument is the variant the player already has, so this call brings in the new
    // part alone; the message's own variant follows in the next call.
    player->SetStylePart(int16_t(body.U16(10)), player->stylePartVariant);
    player->SetStyleVariant(variant);
    player->SetAppearanceCode(body.U8(9));
    // The style meshes follow once the model is there; a loading actor is dressed when it loads.
    if (player->HasLoadedActor()) {
        player->ApplyStyleVariant();
        player->ApplyStylePart();
    }
    StartEffectOn(player, FindCatalogEffect(3, FormEffectEntry(player->key.type)));
    // Other players' changes arrive here too and must not reach the shop window, so only the local
    // player's own one is reported, with 0 as the result.
    if (player == g_pPlayerEntity) ShowStyleResult(0);
    return 0;
}

int Unflat_SideEffect(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kSideEffectOpcode, kSideEffectSize)) return 0;
    CPlayer* player = FindPlayer(body.U32(0));
    if (!player) return 0;
    const int side = player->GetRaceSide();
    // The two entries below belong to sides 1 and 2; a player of another side shows no effect.
    if (side != 1 && side != 2) return 0;
    StartEffectOn(player, FindCatalogEffect(body.U8(4), side == 1 ? 180 : 179));
    return 0;
}

int Unflat_EntityEffect(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kEntityEffectOpcode, kEntityEffectSize)) return 1;
    EntityObjectClass* entity = Find(KeyAt(body, 0));
    if (!entity) return 1;
    auto& handles = EntityEffects();
    const int mode = body.U8(9);
    if (mode == 0) {
        const int handle = StartEffectOn(entity, FindCatalogEffect(0, 215));
        // A negative handle means that no effect started, so there is nothing for mode 1 to stop
        // later. A repeated mode 0 replaces the stored handle.
        if (handle >= 0) handles[entity->key] = handle;
    } else if (mode == 1) {
        const auto found = handles.find(entity->key);
        if (found != handles.end()) {
            // The entry is erased even when the entity has no effect list, so a handle is used for
            // one stop at most.
            if (entity->GetEffectList()) StopEntityEffect(entity->GetEffectList(), found->second, 0);
            handles.erase(found);
        }
        // Starts for every mode 1, whether or not a handle was stored before.
        StartEffectOn(entity, FindCatalogEffect(0, 216));
    }
    return 0;
}

int Unflat_SetDivorce(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearanceShort(body, kSetDivorceOpcode, kDivorceSize)) return 0;
    const int result = body.U8(0);
    // This refusal has a text of its own; the next line ends the handler for it and for the other
    // non-zero results.
    if (result == 156) Post(Text(4328), 12);
    if (result != 0) return 0;
    // A missing player, slot manager or ring skips the removal only; the box is still closed and
    // both notices are posted.
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        if (NuvorItem* ring = slots->FindItemOfKind(kWeddingRingKind))
            slots->DeleteSlotItem(ring, __LINE__, "Network/NetGameFunction2", "RCM_MAP_SET_DIVORCE");
    screens::CloseBoxes(0, kDivorceBoxKind);
    Post(Text(4317), 12);
    Post(Text(4318), 12);
    return 0;
}

// The number in a packer's name is the body size of its request in AppearanceRequests.cpp: the
// style purchase writes 4 + 1 + 1 + 2 = 8 bytes. A request that gains a field needs another packer
// here. The kinds with a null packer have no request in that file.
void RegisterAppearanceNoticeProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kStyleBuyOpcode, Flat_Bytes8, Unflat_StyleBuy, link0);
    RegisterProtocolKind(core, kStyleChangeOpcode, nullptr, Unflat_StyleChange, link0);
    RegisterProtocolKind(core, kStyleCouponOpcode, Flat_Bytes14, Unflat_StyleCoupon, link0);
    RegisterProtocolKind(core, kPetStyleBuyOpcode, Flat_Bytes16, Unflat_PetStyleBuy, link0);
    RegisterProtocolKind(core, kPetStyleCouponOpcode, Flat_Bytes22, Unflat_PetStyleCoupon, link0);
    RegisterProtocolKind(core, kSideEffectOpcode, nullptr, Unflat_SideEffect, link0);
    RegisterProtocolKind(core, kEntityEffectOpcode, nullptr, Unflat_EntityEffect, link0);
    RegisterProtocolKind(core, kSetDivorceOpcode, Flat_Empty, Unflat_SetDivorce, link0);
}
