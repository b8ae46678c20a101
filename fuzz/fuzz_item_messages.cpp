// Sends arbitrary bodies of the inventory item messages (group 0x15, the item use answers of group
// 0x14 and the item-lock answers) to the client's registered handlers, with a local player whose
// slot manager holds items in the equipment, the main inventory and a bag, and an item request
// pending.
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "app/ContentsManager.h"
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

class QuietReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct World {
    QuietReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CEntityFactory factory;
    CUIMgr ui{false};
    CContentsManager contents;
    CWeaponScript potion, bag, sword;
    std::unique_ptr<CPlayer> player;
    std::vector<uint32_t> opcodes;

    World() {
        RegisterItemProtocols(core);
        RegisterItemUseProtocols(core);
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size < 2) return 0;
    world.Refill(data[1]);
    const uint32_t opcode = world.opcodes[data[0] % world.opcodes.size()];
    CProtocol* kind = world.core.FindProtocol(opcode);
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 2), data + 2);
    kind->unpack(&body);
    world.player->GetItemSlotManager()->PurgeDeletedItems();
    return 0;
}
