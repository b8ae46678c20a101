#pragma once
// The driver every message-group target shares: one opcode group's registered handlers (the
// opcode's high byte) fed through the dispatch's own call with the whole client behind them: every
// kind registered, the frame manager in the game frame, every window of the game screen built
// (closed), the entity factory, an empty scene and a local player with its slot manager. Byte 0 is the opcode's low
// byte (a low byte the group does not register picks one of its kinds by its value); the body
// follows, as the network core hands it over after deciphering. What the handlers answer leaves
// through the real send path to a loopback sink.
#include "FuzzGameFolder.h"
#include "FuzzItems.h"
#include "FuzzScratch.h"
#include "FuzzWorld.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/ItemPet.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Network/ItemPetMessages.h"
#include "Skill/SkillData.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace fuzzkit {

// The opcodes of one group that have a handler, in opcode order.
inline std::vector<uint32_t> GroupOpcodes(const CDisposer& core, uint8_t group) {
    std::vector<uint32_t> opcodes;
    for (const auto& [opcode, kind] : core.registry)
        if (((opcode >> 8) & 0xFF) == group && kind && kind->unpack) opcodes.push_back(opcode);
    return opcodes;
}

// The local player's key in every group world; the seeds name it where a handler looks an entity up.
constexpr uint32_t kGroupPlayerType = 0x30100, kGroupPlayerId = 500;
// The map login's answers (group 0xD1) come while the gate frame's loading sheet waits for them.
constexpr uint8_t kMapLoginGroup = 0xD1;
// The character creation and deletion answers (group 0xA0) act on the gate frame's sheets: the
// creation answer on the creation sheet, the others on the selection sheet.
constexpr uint8_t kCharacterGroup = 0xA0;
// The gate's login and character-list answers (group 0xE0) act on the gate frame's selection sheet.
constexpr uint8_t kGateGroup = 0xE0;
// The PIN answers (group 0x80) act on what the PIN window was opened for; an input's last byte picks it.
constexpr uint8_t kBankPinGroup = 0x80;
constexpr int kBankPinContent = 144;
// The item-pet answers (group 0x01) act on the local player's pet and the pet item it came from, the
// notices on other players' pets: an input's last byte picks the pet (below) and whether the local
// player and another player have theirs out (PetPick).
constexpr uint8_t kItemPetGroup = 0x01;
struct GroupPet {
    uint32_t itemType;
    int itemKind;  // the item table's kind, which makes the pet number
};
// A plain pet, a carrier, a looting pet and the two healers, in inventory 1 from slot 0, item ids
// from kGroupPetItemId.
inline constexpr GroupPet kGroupPets[] = {{0x2F0001, 66}, {0x2F0003, 68}, {0x2F0004, 93}, {0x2F0008, 148}, {0x2F000C, 188}};
constexpr size_t kGroupPetCount = sizeof kGroupPets / sizeof kGroupPets[0];
constexpr uint32_t kGroupPetItemId = 41;
constexpr uint8_t kGroupPetInventory = 1;
// Another player in view, whose pet the notices name by its owner's id.
constexpr uint32_t kGroupOtherId = 600;
// The pets' contents: pets (4), the mini status (195), rebirths (179), the heal effects (172, 201)
// and fusion results (224).
constexpr int kGroupPetContents[] = {4, 195, 179, 172, 201, 224};
// The guild answers (groups 0x1C and 0x21) act on the guild model and the local player's own guild,
// as its master; the guild window's message manager takes an answer only to a request it has pending.
constexpr uint8_t kGuildGroup = 0x1C, kGuildMemberGroup = 0x21;
constexpr uint32_t kGroupGuildId = 7;
constexpr uint32_t kGroupGuildPending = 0x7FF;  // every request kind of the message manager
// The messenger's answers (group 0x10) go to its window, which the game builds with content 8 on.
constexpr uint8_t kMessengerGroup = 0x10;
constexpr int kMessengerContent = 8;
// The skill answers (group 0x16): the party skills (content 109) and the robber's mark (184) on.
constexpr uint8_t kSkillGroup = 0x16;
constexpr int kGroupSkillContents[] = {109, 184};
// The last byte of a pet input: the pet (low three bits, modulo the pets), the local player's pet out
// (0x08) and following (0x10), the other player's pet out (0x20).
struct PetPick {
    uint8_t value;
    size_t Pet() const { return (value & 7) % kGroupPetCount; }
    bool LocalOut() const { return value & 0x08; }
    bool Following() const { return value & 0x10; }
    bool OtherOut() const { return value & 0x20; }
    static uint8_t Make(size_t pet, bool localOut, bool following, bool otherOut) {
        return uint8_t(pet | (localOut ? 0x08 : 0) | (following ? 0x10 : 0) | (otherOut ? 0x20 : 0));
    }
};

struct MessageGroupWorld {
    // First: the local player takes its item slot manager from the factory when it is made.
    CEntityFactory factory;
    ClientWorld client;
    // The scene the appearances fill (no engine: the entities have no figures), so the handlers that
    // look an entity up find the ones earlier inputs announced.
    EntityScriptManager scripts{"/nonexistent-entity-tables"};
    EntityTemplateDb templates{nullptr};
    SceneGraphClass scene{nullptr, nullptr, &templates, Vector3(), 10000.0f, 108140.0f, 15000.0f, 500.0f};
    std::unique_ptr<CUIMgr> ui;
    std::unique_ptr<GuildDataManager> guild;  // the guild groups' guild model
    std::unique_ptr<NuvorItemManager> items;  // the pet group's pet items
    CPlayer* other = nullptr;
    std::vector<uint32_t> opcodes;
    bool mapLogin = false;
    bool guildGroup = false;

    explicit MessageGroupWorld(uint8_t group) : mapLogin(group == kMapLoginGroup) {
        client.player.key.type = kGroupPlayerType;
        client.player.SetCharacterId(kGroupPlayerId);
        client.Reset(mapLogin ? DOCFRAME_GATE : DOCFRAME_SYSTEM);
        // The windows of a content are built only where it is on: the contents first.
        CContentsManager* contents = CContentsManager::GetInstance();
        if (group == kBankPinGroup) contents->RegisterContent(kBankPinContent, 1, TAG_0_0_0_0, -1);
        if (group == kMessengerGroup) contents->RegisterContent(kMessengerContent, 1, TAG_0_0_0_0, -1);
        if (group == kItemPetGroup)
            for (int content : kGroupPetContents) contents->RegisterContent(content, 1, TAG_0_0_0_0, -1);
        if (group == kSkillGroup)
            for (int content : kGroupSkillContents) contents->RegisterContent(content, 1, TAG_0_0_0_0, -1);
        guildGroup = group == kGuildGroup || group == kGuildMemberGroup;
        if (guildGroup) {
            guild = std::make_unique<GuildDataManager>();
            client.player.SetGuildId(kGroupGuildId);
            client.player.guildAuthority = 0xFF;
        }
        ui = std::make_unique<CUIMgr>();
        if (NuvorItemSlotManager* slots = client.player.GetItemSlotManager()) slots->SetOwner(&client.player);
        if (group == kItemPetGroup) SetUpPets();
        if (group == kItemPetGroup || group == kSkillGroup) AddOtherPlayer();
        opcodes = GroupOpcodes(*client.core, group);
    }

    // The pets' item table and templates.
    void SetUpPets() {
        ItemTableKinds tables{{"ItemPet.bin", {}}};
        for (const GroupPet& pet : kGroupPets) tables[0].second.push_back({pet.itemType, pet.itemKind});
        const std::string folder = Scratch("fuzz-group-pets");
        WriteItemData(folder, tables);
        items = std::make_unique<NuvorItemManager>(folder, 0);
        for (const GroupPet& pet : kGroupPets) {
            auto script = std::make_unique<CPetAsItemScript>();
            script->AbilityCode = GetItemPetIndex(pet.itemKind);
            script->TypeWord = (uint32_t(EntityKinds::kItemPet) << 16) | uint32_t(script->AbilityCode);
            script->Name = "Pet " + std::to_string(script->AbilityCode);
            scripts.Insert(std::move(script));
        }
    }

    // Another player in view (the casters, targets and pet owners the seeds name by kGroupOtherId).
    void AddOtherPlayer() {
        EntityAppearRecord record;
        record.key = EntityKey(kGroupPlayerType, kGroupOtherId);
        record.name = "Passer";
        record.life = record.maxLife = 100;
        other = dynamic_cast<CPlayer*>(scene.AddNetEntity(&record, nullptr));
    }

    // Before a pet input: every pet item back in its slot (a handler may have used one up), the picked
    // one the pet window's, and the two players' pets out or not as the pick says.
    void PreparePets(PetPick pick) {
        NuvorItemSlotManager* slots = client.player.GetItemSlotManager();
        if (!slots || !items) return;
        for (size_t i = 0; i < kGroupPetCount; ++i) {
            if (slots->GetItem(kGroupPetInventory, int(i))) continue;
            QR_ITEM record;
            record.type = kGroupPets[i].itemType;
            record.id = kGroupPetItemId + uint32_t(i);
            record.inventory = kGroupPetInventory;
            record.slot = uint8_t(i);
            record.stack = 1;
            if (NuvorItem* item = items->CreateItem(record))
                if (!slots->SetItem(kGroupPetInventory, int(i), item, nullptr)) delete item;
        }
        const GroupPet& pet = kGroupPets[pick.Pet()];
        const int number = GetItemPetIndex(pet.itemKind);
        itempet::GetPetBoard().summonedItem = slots->GetItem(kGroupPetInventory, int(pick.Pet()));
        const auto place = [&](CPlayer* owner, bool out) {
            if (!owner) return;
            if (HasItemPet(owner) && (!out || GetItemPetNumber(owner) != number)) RemoveItemPet(owner, false, false);
            if (out && !HasItemPet(owner))
                if (ItemPetEntity* created = CreateItemPet(owner, number, 1, -1, -1)) created->petItemType = pet.itemType;
            if (HasItemPet(owner)) SetItemPetActive(owner, pick.Following());
        };
        // The other player back in view if an input took it away.
        if (!scene.FindPlayerById(kGroupOtherId)) AddOtherPlayer();
        place(&client.player, pick.LocalOut());
        place(other, pick.OtherOut());
    }

    // The gate frame, whose loading sheet takes the map login's steps (a refused step may have left it).
    void EnterGateFrame() {
        if (client.frames->GetCurrentFrameId() != DOCFRAME_GATE) client.Reset(DOCFRAME_GATE);
    }

    // Changed only when another sheet is current: a fresh gate frame for each input ran 100 inputs a second.
    void EnterCharacterSheet(bool creation) {
        EnterGateFrame();
        const int wanted = creation ? SHEET_PLAYER_CREATE : SHEET_SELECT_PLAYER;
        if (DocFrameClass* frame = client.frames->GetCurrentFrame())
            if (SheetManagerClass* sheets = frame->GetSheetManager())
                if (!sheets->GetCurrentSheet() || sheets->GetCurrentSheet()->GetId() != wanted) sheets->ChangeSheet(wanted, 1);
    }

    void Run(uint8_t group, const uint8_t* data, size_t size) {
        if (size < 1 || opcodes.empty()) return;
        uint32_t opcode = (uint32_t(group) << 8) | data[0];
        if (!std::binary_search(opcodes.begin(), opcodes.end(), opcode)) opcode = opcodes[data[0] % opcodes.size()];
        if (mapLogin) EnterGateFrame();
        if (group == kCharacterGroup || group == kGateGroup) EnterCharacterSheet(opcode == RCM_CHAR_CREATE);
        if (group == kBankPinGroup)
            if (auto* pin = dynamic_cast<CUIBank_SecretNum*>(ui->FindWindowById(CUIBank_SecretNum::kWindowId)))
                pin->purpose = 1 + data[size - 1] % 4;
        if (group == kItemPetGroup) PreparePets(PetPick{data[size - 1]});
        if (guildGroup)
            if (auto* window = dynamic_cast<CGuildWindowMgr3*>(ui->FindWindowById(CGuildWindowMgr3::kWindowId)))
                window->GetMsgManager().SetPendingBit(kGroupGuildPending);
        // A handler may have logged the player out or left the game: every input starts in it.
        g_pPlayerEntity = &client.player;
        SetGameStarted(!mapLogin);
        CProtocol* kind = client.core->FindProtocol(opcode);
        CProtocolData body = CProtocolData::Wrap(int32_t(size - 1), data + 1);
        if (kind) kind->Unpack(&body);
        // Pets put away or dead leave after a delay no frame counts here.
        if (group == kItemPetGroup) RemoveAllDeferredPets();
        if (NuvorItemSlotManager* slots = client.player.GetItemSlotManager()) slots->PurgeDeletedItems();
        client.core->FlushSend();
    }
};

// For scripts/fuzz-coverage.sh: every registered kind's opcode with its handler's and its packer's
// places in the program image, "OPCODE HANDLER PACKER" in hex a line (0 for none), so that a group
// target is measured without what only other groups register in the same files (no byte of its input
// reaches those).
inline uintptr_t ImageOffset(const void* function) {
    Dl_info info{};
    if (!function || !dladdr(function, &info) || !info.dli_fbase) return 0;
    return reinterpret_cast<uintptr_t>(function) - reinterpret_cast<uintptr_t>(info.dli_fbase);
}

inline bool WriteHandlerList(const char* path) {
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterAllProtocols(core);
    FILE* out = std::fopen(path, "w");
    if (!out) return false;
    for (const auto& [opcode, kind] : core.registry) {
        if (!kind) continue;
        std::fprintf(out, "%04x %016lx %016lx\n", unsigned(opcode),
                     static_cast<unsigned long>(ImageOffset(reinterpret_cast<const void*>(kind->unpack))),
                     static_cast<unsigned long>(ImageOffset(reinterpret_cast<const void*>(kind->pack))));
    }
    return std::fclose(out) == 0;
}

// The world keeps its state between inputs (chat history, entities, open boxes), so many inputs end
// with more blocks than they began with, and libFuzzer answers each such input with a leak scan of
// the whole client: a few runs a second. The per-input scan is off by default (a later
// -detect_leaks=1 turns it on again); the sanitizer's leak check at exit still reports every block
// the run lost.
inline int MessageGroupFlags(int* argc, char*** argv) {
    if (const char* list = std::getenv("KAVEL_FUZZ_HANDLER_LIST")) std::exit(WriteHandlerList(list) ? 0 : 1);
    static std::vector<char*> args;
    static char noScan[] = "-detect_leaks=0";
    if (!argc || !argv || *argc < 1) return 0;
    // The skill tables of the seeds' game folder: the skill, affect and cast answers name their skills.
    const std::string game = SeedGameFolder(*argc, *argv, "data/skilllevel.bin");
    if (!game.empty()) LoadSkillTables(game + "/data/skill.bin", game + "/data/skilllevel.bin");
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, noScan);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

inline int RunMessageGroup(uint8_t group, const uint8_t* data, size_t size) {
    // Kept to the very end, never torn down: at exit the sanitizer's leak check runs after the static
    // objects' destructors, and a world destroyed then would drop the entities its scene still holds
    // (the client's entity manager frees them; the world has none). Blocks lost during the run are
    // unreachable from it and still reported.
    static MessageGroupWorld& world = *new MessageGroupWorld(group);
    world.Run(group, data, size);
    return 0;
}

}  // namespace fuzzkit

// The entry points of a group's target (its file holds only this line and what the group is).
#define KAVEL_FUZZ_MESSAGE_GROUP(group)                                        \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {            \
        return fuzzkit::MessageGroupFlags(argc, argv);                         \
    }                                                                          \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return fuzzkit::RunMessageGroup(group, data, size);                    \
    }
