/*
 * Builds the composition and reinforce requests and hands them to the network core. Each sender
 * writes its fields in wire order into a worldmsg::Request, with most items as ten-byte references
 * from Ref, and SendSized pads the record to its fixed size and sends it. The option-item request
 * carries full QR_ITEM records instead.
 */
#include "Network/CompositionRequests.h"

#include "Network/ItemUseMessages.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"
#include "platform/DebugOutput.h"

namespace {

constexpr size_t kRefSize = 10;

// An item's reference (u32 type, u32 id, u8 inventory, u8 slot), ten zero bytes for none.
void Ref(worldmsg::Request& out, const NuvorItem* item) {
    // The zeros keep the later fields at their fixed offsets.
    if (!item) {
        out.Zeros(kRefSize);
        return;
    }
    out.U32(item->GetId().type).U32(item->GetId().id).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()));
}

// The record zero-filled to its packer's size; 1 when it came out longer.
int SendSized(worldmsg::Request& out, uint32_t opcode, size_t size) {
    // Must come before the padding: the sizes are unsigned, so a longer record would make the
    // subtraction wrap to a huge count.
    if (out.Data().size() > size) return 1;
    out.Zeros(size - out.Data().size());
    return out.Send(opcode);
}

}  // namespace

int SendRareComposition(bool ex, const EntityKey& npc, const CompositionRow& row, const NuvorItem* charm1,
                        const NuvorItem* charm2) {
    plat::DebugOutput("Try Composition Item\n");
    worldmsg::Request out;
    out.U32(npc.type).U32(npc.id).U32(row.makeItem);
    // The third item goes last, behind both charms. 12 bytes of header and five references make
    // exactly 62.
    for (const NuvorItem* item : {row.first, row.second, charm1, charm2, row.third}) Ref(out, item);
    return SendSized(out, ex ? kComposeRareExOpcode : kComposeRareOpcode, kComposeRareRequestSize);
}

int SendUpgradeComposition(bool ex, uint32_t npcId, const CompositionRow& row) {
    plat::DebugOutput("Try Composition Item\n");
    worldmsg::Request out;
    out.U32(npcId).U32(row.makeItem);
    for (const NuvorItem* item : {row.first, row.second, row.third}) Ref(out, item);
    return SendSized(out, ex ? kComposeUpgradeExOpcode : kComposeUpgradeOpcode, kComposeUpgradeRequestSize);
}

int SendMultiComposition(bool ex, const EntityKey& npc, std::span<const CompositionRow> rows) {
    // A row takes 4 + 10 + 10 + 20 + 10 = 54 bytes, so five rows and the 8-byte key fill 278. Two
    // rows end at 116 and SendSized zeroes the other 162.
    if (rows.size() > kComposeMultiRows) return 1;
    worldmsg::Request out;
    out.U32(npc.type).U32(npc.id);
    for (const CompositionRow& row : rows) {
        out.U32(row.makeItem);
        Ref(out, row.first);
        Ref(out, row.second);
        // As wide as two references; it puts the third item at byte 44 of its row.
        out.Zeros(20);
        Ref(out, row.third);
    }
    return SendSized(out, ex ? kComposeMultiExOpcode : kComposeMultiOpcode, kComposeMultiRequestSize);
}

int SendPotionComposition(bool ex, uint32_t npcId, std::span<const CompositionRow> rows) {
    // Ten rows of 44 bytes after the 5-byte header make 445. The row's third item is not sent.
    if (rows.size() > kComposePotionRows) return 1;
    worldmsg::Request out;
    out.U32(npcId).U8(uint8_t(rows.size()));
    for (const CompositionRow& row : rows) {
        out.U32(row.makeItem);
        Ref(out, row.first);
        Ref(out, row.second);
        out.Zeros(20);
    }
    return SendSized(out, ex ? kComposePotionExOpcode : kComposePotionOpcode, kComposePotionRequestSize);
}

int SendAscentSkillComposition(uint32_t npcId, uint32_t resultType, std::span<const NuvorItem* const> materials) {
    worldmsg::Request out;
    // Null materials are counted too and travel as zeros. Five references fill the 59 bytes; a
    // sixth would make 69, which SendSized refuses.
    out.U32(npcId).U32(resultType).U8(uint8_t(materials.size()));
    for (const NuvorItem* item : materials) Ref(out, item);
    return SendSized(out, kComposeAscentSkillOpcode, kComposeAscentSkillRequestSize);
}

int SendOptionItemComposition(const EntityKey& npc, std::span<const NuvorItem* const> materials, uint32_t makeItem,
                              uint8_t materialCount) {
    if (materials.size() > kComposeOptionItemMaterials) return 1;
    worldmsg::Request out;
    out.U32(npc.type).U32(npc.id);
    uint8_t record[QR_ITEM::kSize];
    // Runs over all ten places, not just the given materials, so that the product and count behind
    // them keep their offset.
    for (size_t i = 0; i < kComposeOptionItemMaterials; ++i) {
        QR_ITEM qr;
        // Set before the item fills the record, so an empty place keeps 255 in both fields.
        qr.inventory = qr.slot = 255;
        if (i < materials.size() && materials[i]) materials[i]->GetItemQR(qr);
        qr.Write(record);
        out.Bytes(record, sizeof record);
    }
    // The count is the caller's own value, not the length of the span.
    out.U32(makeItem).U8(materialCount);
    return SendSized(out, kComposeOptionItemOpcode, kComposeOptionItemRequestSize);
}

int SendItemReinforce(const NuvorItem& work, const NuvorItem* side, uint8_t option, uint16_t value, const NuvorItem* ticket) {
    worldmsg::Request out;
    Ref(out, &work);
    Ref(out, side);
    out.U8(option).U16(value);
    // The ticket's inventory and slot come before its type and id, the reverse of Ref, so it is
    // written by hand in the same ten bytes.
    if (ticket) out.U8(uint8_t(ticket->GetInven())).U8(uint8_t(ticket->GetSlot())).U32(ticket->GetId().type).U32(ticket->GetId().id);
    else out.Zeros(kRefSize);
    return SendSized(out, RCM_ITEM_REINFORCE, 33);
}

int SendSafeReinforce(const NuvorItem& work, const NuvorItem& scroll, uint8_t level) {
    worldmsg::Request out;
    Ref(out, &work);
    Ref(out, &scroll);
    out.U8(level);
    return SendSized(out, RCM_ITEM_SAFE_REINFORCE, 21);
}
