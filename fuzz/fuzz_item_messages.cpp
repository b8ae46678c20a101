// Sends arbitrary bodies of the inventory item messages (group 0x15, the item use answers of group
// 0x14, the item-lock answers, the moves inside the bank and the item-processing answers of group 0x23,
// the transcendence mall's and stone's among them) to the client's registered handlers, with a local player whose
// slot manager holds items in the equipment, the main inventory and a bag, and an item request
// pending. Byte 0 picks the handler. Byte 1 below 0x80 picks the pending request and the body
// follows; from 0x80 the slot manager's own operation of byte 2 runs first with the values of bytes
// 3-6 (a move, equip, split, merge, exchange, drop, sale, purchase, take, pick-up, lock, cool-down,
// reservation or search), and the body follows them: the handler answers what the operation asked.
#include "FuzzQuiet.h"
#include "FuzzItems.h"

#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/BankMessages.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/UIDownEnchant.h"
#include "Interface3/Inventory/UIDownEnchantItem.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface3/Composition/UITranscendenceMall.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"
#include "Network/CraftMessages.h"
#include "app/state/ContentsManager.h"
#include "Network/ItemUseMessages.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct ItemWorld {
    fuzzkit::QuietReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CEntityFactory factory;
    CUIMgr ui{false};
    CContentsManager contents;
    CWeaponScript potion, bag, sword;
    std::unique_ptr<CPlayer> player;
    std::vector<uint32_t> opcodes;

    ItemWorld() {
        RegisterItemProtocols(core);
        RegisterItemUseProtocols(core);
        fuzzkit::RegisterPetServiceAnswers(core);
        RegisterBankProtocols(core);
        RegisterCraftProtocols(core);
        // The bank answers apply to the banker's table, 0x151B to the transcendence mall and 0x231F
        // to the stone dialog (no layouts: never shown).
        ui.AddWindow(new CUINpcBanker(&ui));
        // The lowering answers (0x1403-0x1407, 0x142E-0x1432, 0x1441) reach their windows.
        ui.AddWindow(new CDownEnchantMgr(&ui));
        ui.AddWindow(new CUIDownEnchant(&ui));
        ui.AddWindow(new CUIDownEnchantItem(&ui));
        ui.AddWindow(new CUITranscendenceMall(&ui));
        ui.AddWindow(new CUITranscendenceStoneDlg(&ui));
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack) opcodes.push_back(opcode);
        potion.attributes.Set(IAT_ITEM_TYPE, 24);
        potion.attributes.Set(IAT_WEIGHT, 2);
        bag.attributes.Set(IAT_ITEM_TYPE, 28);
        bag.attributes.Set(IAT_SLOT_NUM, 24);
        sword.attributes.Set(IAT_ITEM_TYPE, 2);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        player->name = "Me";
        g_pPlayerEntity = player.get();
    }

    // The same inventories before every input: ids 1-40 in inventory 1, a bag with ids 100-103.
    NuvorItemSlotManager* Refill(uint8_t pendingKind) {
        NuvorItemSlotManager* slots = player->GetItemSlotManager();
        slots->Reset();
        slots->SetOwner(player.get());
        for (uint32_t id = 1; id <= 40; ++id) {
            NuvorItem* item = new NuvorItem(NuvorID2(0x280001, id), &potion);
            item->SetAttribute(IAT_CUR_STACK, int(id % 7) + 1);
            if (!slots->SetItem(1, int(id) - 1, item, nullptr)) delete item;
        }
        NuvorItem* pack = new NuvorItem(NuvorID2(0x280002, 99), &bag);
        if (slots->SetItem(0, 15, pack, nullptr) && slots->OpenByBag(2, pack)) {
            for (uint32_t id = 100; id < 104; ++id) {
                NuvorItem* item = new NuvorItem(NuvorID2(0x280001, id), &potion);
                if (!slots->SetItem(2, int(id - 100), item, nullptr)) delete item;
            }
        } else if (slots->GetItem(0, 15) != pack) {
            delete pack;
        }
        // A sword worn in slot 5 and another one in the bags (id 41) for the equipment answers.
        NuvorItem* worn = new NuvorItem(NuvorID2(0x280003, 50), &sword);
        if (!slots->SetItem(0, 5, worn, nullptr)) delete worn;
        NuvorItem* spare = new NuvorItem(NuvorID2(0x280003, 41), &sword);
        if (!slots->SetItem(1, 40, spare, nullptr)) delete spare;
        // Every second ten of the kind byte answers in the confirmed equipment mode (content 24).
        contents.RegisterContent(24, (pendingKind / 10) % 2, TAG_0_0_0_0, -1);
        // A request as the try operations record it: an immediate move, exchange or equipment
        // change, or a plain one.
        static const uint32_t kPending[] = {0, 0x1507, 0x150A, 0x1501, 0x1502, 0x1508, 0x1513, 0x150B, 0x150D, 0x150F};
        const uint32_t opcode = kPending[pendingKind % 10];
        if (opcode == 0x150B || opcode == 0x150D || opcode == 0x150F) {
            // As the immediate try operations leave it: the sword of the bags already worn (the
            // worn one in its cell for an exchange), or the worn one already in the bags.
            slots->request.requestPending = 1;
            slots->request.opcode = opcode;
            if (opcode == 0x150D) {
                slots->UnequipToInven(5, 1, 41);
                slots->request.item = worn;
                slots->request.itemId = 50;
                slots->request.srcInven = 0;
                slots->request.srcSlot = 5;
                slots->request.destInven = 1;
                slots->request.destSlot = 41;
            } else {
                if (opcode == 0x150B) slots->TakeOffEquipment(5);
                if (opcode == 0x150B) slots->EquipFromInven(5, 1, 40);
                else slots->SwapEquipWithInven(5, 1, 40);
                slots->request.item = spare;
                slots->request.itemId = 41;
                slots->request.srcInven = 1;
                slots->request.srcSlot = 40;
                slots->request.destInven = 0;
                slots->request.destSlot = 5;
                if (opcode == 0x150F) {
                    slots->request.destItem = worn;
                    slots->request.destItemId = 50;
                }
            }
            return slots;
        }
        if (opcode != 0) {
            slots->request.requestPending = 1;
            slots->request.opcode = opcode;
            slots->request.item = slots->GetItem(1, 0);
            slots->request.itemId = 1;
            slots->request.srcInven = slots->request.destInven = 1;
            slots->request.srcSlot = 0;
            slots->request.destSlot = opcode == 0x150A ? 1 : 0;
            if (opcode == 0x150A) {
                slots->request.destItem = slots->GetItem(1, 1);
                slots->request.destItemId = 2;
            }
        }
        return slots;
    }
};

}  // namespace

namespace {

// One of the slot manager's operations on the refilled inventories, with the input's four values.
void RunSlotOperation(ItemWorld& world, NuvorItemSlotManager& slots, uint8_t operation, const uint8_t v[4]) {
    const int a = v[0], b = v[1], c = v[2], d = v[3];
    const int inven = c % 3, slot = d % 41, count = int(int8_t(v[1]));
    NuvorItem* item = slots.GetItem(1, a % 41);
    const NuvorID2 npc(0x50021, 9);
    switch (operation % 31) {
        case 0: slots.TryMoveItem(1, a % 41, inven, slot); break;
        case 1: slots.RequestMoveItem(1, a % 41, inven, slot); break;
        case 2: slots.TryEquip(b % 17, 1, a % 41); break;
        case 3: slots.TryExchangeEquip(b % 17, 1, a % 41); break;
        case 4: slots.TryUnEquip(b % 17, inven, slot); break;
        case 5: slots.UseItem(item); break;
        case 6: slots.TryRegisterAutoBattleItem(item); break;
        case 7: slots.TrySplitItem(item, 1, a % 41, inven, slot, count); break;
        case 8: slots.TryMergeStack(item, inven, slot, count); break;
        case 9: slots.TryExchangeItem(1, a % 41, b % 41); break;
        case 10: slots.RequestExchangeItem(inven, a % 41, b % 41); break;
        case 11: slots.TryDropItem(item, 1, a % 41, count); break;
        case 12: slots.TryEraseItem(item, 1, a % 41, count); break;
        case 13: slots.TrySellItem(npc, item, 1, a % 41, count); break;
        case 14: slots.RequestBuyItem(npc, a % 4, b % 40, 0x280001 + uint32_t(c % 3), count, d & 1); break;
        case 15: slots.TryGetFromBank(npc, item, a % 41, count); break;
        case 16: slots.TryGetFromCostumeBank(npc, item, a % 41, count); break;
        case 17: slots.RequestMoveFromConsignStorage(item); break;
        case 18: slots.RequestOpenMagicBox(0x280001 + uint32_t(c % 3), npc.id); break;
        case 19: slots.RequestGetEventItem(b % 41, 0x280001 + uint32_t(c % 3)); break;
        case 20: slots.TryOpenLevelBox(b % 41, item); break;
        case 21: slots.TryOpenBox(b % 41, item); break;
        case 22: slots.TryMoveFromSideContainer(item, 1, a % 41); break;
        case 23: slots.TryMoveFromDungeonContainer(item, uint32_t(a)); break;
        case 24: slots.TryPickUp(0x280001, uint32_t(a)); break;
        case 25: (void)slots.CheckAmmunition(item); break;
        case 26:
            slots.SetItemLock(uint8_t(a));
            slots.SetTradeRestrictionMinutes(int32_t(b) - 128);
            if (slots.GetItemLockReason() < 0 || slots.GetTradeRestrictionMinutesLeft() < 0) __builtin_trap();
            if (c & 1) slots.EndTradeRestriction();
            (void)NuvorItemSlotManager::InteractionLockReason(d % 8);
            break;
        case 27:
            slots.StartItemCoolDown(item, a & 1);
            slots.OnCoolDownNotice(b % 3, c % 20, d * 100, a * 50);
            slots.StartGroupCooldown(c % 8, double(d) * 10.0);
            (void)slots.GetGroupCooldown(c % 8);
            (void)slots.GetCoolDownTime(b % 20);
            break;
        case 28:
            (void)slots.SelectSkillBook(b, 1, a % 41);
            (void)slots.SelectSkillBook131(b, 1, c % 41);
            slots.SkillReinforceItemResult(d & 1, 0x280001, uint32_t(a % 41 + 1), c % 5);
            slots.ClearSkillReservation();
            break;
        case 29: {
            int bagInven = 0, bagSlot = 0;
            NuvorItem* found[8];
            std::vector<NuvorItem*> pets;
            (void)slots.FindItem(NuvorID2(0x280001, uint32_t(a)));
            (void)slots.FindItemByItemId(uint32_t(b));
            (void)slots.FindIdleItemByType(0x280001);
            (void)slots.FindNthItemByType(0x280001, c % 5);
            (void)slots.FindItemOfKind(d % 30);
            if (slots.CountItemsByType(0x280001) < 0 || slots.CountEmptyBagSlots() < 0) __builtin_trap();
            (void)slots.FindEmptyBagSlot(bagInven, bagSlot);
            (void)slots.HasEmptyBagSlot();
            (void)slots.GetWeightLevel();
            (void)slots.GetWeaponClass();
            // The count is of every match; at most the capacity is written.
            if (item && slots.CollectItemsByScript(item->GetScript(), found, 8) < 0) __builtin_trap();
            (void)slots.CheckEquipRequirements(item, world.player.get(), b % 17);
            (void)slots.IsItemAllowedForPlayer(item);
            (void)slots.FindActivePetItem(pets);
            slots.MarkPetItems(c & 1);
            (void)slots.HasItemOfKindWithSubtype(d % 30, a);
            break;
        }
        default:
            if (a & 1) slots.AbandonPendingRequest();
            if (a & 2) slots.ExpireUnansweredMove();
            if (a & 4) slots.ReleasePendingItem();
            if (a & 8) slots.SwapSlotsLogged(1, b % 41, c % 41, "fuzz");
            if (a & 16) slots.TakeOffEquipment(b % 17);
            slots.UpdateWeight(a & 32);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ItemWorld world;
    if (size < 2) return 0;
    size_t at = 2;
    NuvorItemSlotManager* slots = world.Refill(data[1] & 0x7F);
    if (data[1] & 0x80) {
        if (size < 7) return 0;
        RunSlotOperation(world, *slots, data[2], data + 3);
        at = 7;
    }
    const uint32_t opcode = world.opcodes[data[0] % world.opcodes.size()];
    CProtocol* kind = world.core.FindProtocol(opcode);
    CProtocolData body = CProtocolData::Wrap(int32_t(size - at), data + at);
    kind->unpack(&body);
    world.player->GetItemSlotManager()->PurgeDeletedItems();
    return 0;
}
