// Sends arbitrary equipment-change, riding and class-change bodies to the client's handlers, and arbitrary
// class changes, states, aura modes, element levels, ammunition counts, equipment changes, catalogue
// effects, notice values, class aura marks and vehicle requests to two players (one whose actor has
// loaded, one still loading) and a local player. Byte 0 picks the step, byte 1 the player and its
// actor's state, bytes 2 and 3 are the step's values, the rest its body. An item manager on item
// tables of a weapon, an armour and a mount makes the items the equipment changes put on.
#include "FuzzQuiet.h"
#include "FuzzItems.h"
#include "FuzzScratch.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "Interface/UIMgr.h"
#include "Network/CharacterClassMessages.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/PvPActionMessages.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "Network/NetCommand.h"
#include "item/NuvorItemSlotManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// An actor whose loading the input switches.
class FuzzActor : public NuvorActorClass {
public:
    explicit FuzzActor(EntityObjectClass* owner) : NuvorActorClass(owner, nullptr, false) {}
    bool IsLoaded() override { return loaded; }
    bool AllPartsArrived() const override { return loaded; }
    bool loaded = false;
};

constexpr uint32_t kStates[] = {0x20001, 0x20004, 0x5000A, 0x60001, 0x60006, 0x6000A, 0x60014, 0x60015, 0x6001C,
                                0x6001D, 0x70001, 0x80001, 0xA0001, 0xE0001, 0xE0002, 0xE0003, 0xE0004, 0xE0005,
                                0xE0006, 0xE0007, 0x120001, 0x120002, 0x12000A, 0x12000B, 0x12000C, 0x12000D};

struct AppearanceWorld {
    fuzzkit::QuietReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    NuvorSystemClass clock;
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    EntityScriptManager scripts{"/nonexistent-entity-tables"};
    EntityTemplateDb templates{nullptr};
    CEntityFactory factory;
    SceneGraphClass scene{nullptr, nullptr, &templates, Vector3(), 10000.0f, 108140.0f, 15000.0f, 500.0f};
    MsgRoute router;
    CNetCommandManager commands;
    CUIMgr ui{false};
    CWeaponScript ammunition;
    CPlayer* players[3] = {};
    std::unique_ptr<NuvorItemManager> items;

    AppearanceWorld() {
        const std::string folder = fuzzkit::Scratch("fuzz-player-appearance");
        fuzzkit::WriteItemData(folder, {{"ItemWeapon.bin", {0x280001, 0x280002}},
                                        {"ItemArmor.bin", {0x290001}},
                                        {"ItemRiding.bin", {0x4C0001}}});
        items = std::make_unique<NuvorItemManager>(folder, 0);
        RegisterItemProtocols(core);
        RegisterPvPActionProtocols(core);
        RegisterCharacterClassProtocols(core);
        ammunition.attributes.Set(IAT_ITEM_TYPE, 29);
        for (uint32_t i = 0; i < 3; ++i) {
            auto* p = static_cast<CPlayer*>(factory.AllocForKind(EntityKinds::kPlayer));
            p->key = EntityKey(0x30100, i + 1);
            p->currentState = StateId(0x60006);
            p->actor = std::make_unique<FuzzActor>(p);
            scene.InsertEntity(p);
            players[i] = p;
        }
        g_pPlayerEntity = players[0];
    }
    ~AppearanceWorld() {
        g_pPlayerEntity = nullptr;
        scene.ShutdownClear();
        SetBugReportSink(previous);
    }
};

uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AppearanceWorld world;
    if (size < 4) return 0;
    CPlayer* target = world.players[1 + data[1] % 2];
    static_cast<FuzzActor*>(target->actor.get())->loaded = (data[1] & 4) != 0;
    static_cast<FuzzActor*>(world.players[0]->actor.get())->loaded = true;
    const uint8_t* body = data + 4;
    const size_t rest = size - 4;
    switch (data[0] % 13) {
        case 0: case 1: {
            // The equipment notices, the riding state and the class changes, with the player's key
            // where the message carries it.
            static const uint32_t kOpcodes[] = {RCM_ITEM_EQUIP_NOTICE, RCM_ITEM_UNEQUIP_NOTICE,
                                                RCM_ITEM_SWAP_EQUIP_NOTICE, kVehicleStateOpcode,
                                                kChangeClassOpcode, kChangeClassNoticeOpcode};
            const uint32_t opcode = kOpcodes[data[2] % std::size(kOpcodes)];
            std::vector<uint8_t> bytes(body, body + rest);
            const size_t keyAt = opcode == kChangeClassNoticeOpcode ? 1 : 0;
            if (opcode != kChangeClassOpcode && bytes.size() >= keyAt + 8 && (data[3] & 1)) {
                const uint32_t type = target->key.type, id = target->key.id;
                std::memcpy(bytes.data() + keyAt, &type, 4);
                std::memcpy(bytes.data() + keyAt + 4, &id, 4);
            }
            if (CProtocol* kind = world.core.FindProtocol(opcode); kind && kind->unpack) {
                CProtocolData packet = CProtocolData::Wrap(int32_t(bytes.size()), bytes.data());
                kind->unpack(&packet);
            }
            break;
        }
        case 2:
            if (rest >= 4) target->ChangeType(0x30000 | (Word(body) & 0xFFFF));
            break;
        case 3:
            target->SetAuraMode(int(data[2]) - 1);
            target->SetElementLevel(int(data[3]) - 2);
            target->SetAuraGrade(data[2] % 5);
            break;
        case 4: {
            // Ammunition counts for the local player's items.
            NuvorItemSlotManager* slots = world.players[0]->GetItemSlotManager();
            slots->Reset();
            slots->SetOwner(world.players[0]);
            for (uint32_t id = 1; id <= 3; ++id) {
                NuvorItem* item = new NuvorItem(NuvorID2(0x280001, id), &world.ammunition);
                if (!slots->SetItem(1, int(id), item, nullptr)) delete item;
            }
            if (rest >= 8) world.players[0]->SetAidItem(Word(body) % 5, int(Word(body + 4)));
            slots->PurgeDeletedItems();
            break;
        }
        case 5:
            target->SetNextState(int(kStates[data[2] % std::size(kStates)]));
            target->RunUpdate();
            break;
        case 6:
            // The catalogue effects of marks, groups, gathering, costumes and the arena.
            target->ShowMarkerEffect();
            target->StartGroupEffect(data[2] % 20, data[3]);
            target->StartGatheringEffect(int(data[2] % 7));
            target->StartArenaEffect(int(data[3] % 5) - 1);
            if (rest >= 4) target->StartCostumeEffect(int(Word(body) & 0xFFFF), data[3]);
            target->HideMarkerEffect();
            target->StopGroupEffect(data[2] % 20, data[3]);
            target->StopGatheringEffects();
            if (rest >= 4) target->StopCostumeEffect(int(Word(body) & 0xFFFF), data[3]);
            break;
        case 7:
            target->ApplyStyleVariant(nullptr);
            target->ApplyStylePart(nullptr);
            break;
        case 8:
            // The one class whose second tier has a model of its own.
            target->ChangeType(0x34035);
            target->ChangeType(data[2] & 1 ? 0x34036 : 0x34037);
            target->ChangeModel(0x30000 | data[3]);
            break;
        case 9:
            if (rest >= 4) {
                target->SetValueWithNoticeA(int(Word(body)), data[2] & 1);
                target->SetValueWithNoticeB(int(Word(body)), data[3] & 1);
            }
            break;
        case 10: {
            // A command of the input's owner and targets, then the marks of its class aura.
            NetCommand command;
            command.owner = data[2] & 1 ? target->key : world.players[0]->key;
            command.targetCount = data[3];
            for (int i = 0; i < command.TargetCount() && size_t(i) < rest; ++i)
                command.targets[i].target = world.players[body[i] % 3]->key;
            target->MarkClassAuraTargets(command);
            target->ShowClassAuraMark();
            break;
        }
        case 11: {
            // Mount requests with and without a riding item.
            int number = 0, stage = 0;
            const CItemScript* pet = nullptr;
            (void)target->GetActiveItemPet(number, stage, pet);
            (void)target->GetRidingItem();
            (void)target->IsRidingVehicle();
            target->EquipVehicle(rest >= 4 ? Word(body) : 0x4C0001);
            target->ClearRidingItem();
            target->RemoveVehicle(nullptr);
            break;
        }
        default: {
            // Equipment changes of the input's items (weapons, an armour or none), applied at once or
            // queued until the actor has loaded.
            static const uint32_t kItemTypes[] = {0x280001, 0x280002, 0x290001, 0x4C0001, 0x123456};
            CPlayer::EquipChange change;
            change.itemKey[0] = kItemTypes[data[2] % std::size(kItemTypes)];
            change.itemKey[1] = 1 + data[2] / 8;
            change.changeKind = data[3] % 4;
            change.equipSlot = int8_t(rest >= 1 ? body[0] : 0) % 24;
            target->ApplyEquipmentChange(change);
            if (rest >= 2 && (body[1] & 1)) {
                static_cast<FuzzActor*>(target->actor.get())->loaded = true;
                target->ApplyQueuedEquipmentChanges();
            }
            break;
        }
    }
    for (CPlayer* p : world.players) p->Update();
    return 0;
}
