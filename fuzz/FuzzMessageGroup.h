#pragma once
// The driver every message-group target shares: one opcode group's registered handlers (the
// opcode's high byte) fed through the dispatch's own call with the whole client behind them: every
// kind registered, the frame manager in the game frame, every window of the game screen built
// (closed), the entity factory, an empty scene and a local player with its slot manager. Byte 0 is the opcode's low
// byte (a low byte the group does not register picks one of its kinds by its value); the body
// follows, as the network core hands it over after deciphering. What the handlers answer leaves
// through the real send path to a loopback sink.
#include "FuzzGameFolder.h"
#include "FuzzWorld.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityTemplateDb.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Skill/SkillData.h"
#include "item/NuvorItemSlotManager.h"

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
// The PIN answers (group 0x80) act on what the PIN window was opened for; an input's last byte picks it.
constexpr uint8_t kBankPinGroup = 0x80;
constexpr int kBankPinContent = 144;

struct MessageGroupWorld {
    ClientWorld client;
    CEntityFactory factory;
    // The scene the appearances fill (no engine: the entities have no figures), so the handlers that
    // look an entity up find the ones earlier inputs announced.
    EntityScriptManager scripts{"/nonexistent-entity-tables"};
    EntityTemplateDb templates{nullptr};
    SceneGraphClass scene{nullptr, nullptr, &templates, Vector3(), 10000.0f, 108140.0f, 15000.0f, 500.0f};
    std::unique_ptr<CUIMgr> ui;
    std::vector<uint32_t> opcodes;
    bool mapLogin = false;

    explicit MessageGroupWorld(uint8_t group) : mapLogin(group == kMapLoginGroup) {
        client.player.key.type = kGroupPlayerType;
        client.player.SetCharacterId(kGroupPlayerId);
        client.Reset(mapLogin ? DOCFRAME_GATE : DOCFRAME_SYSTEM);
        // The PIN window is built only where its content is on.
        if (group == kBankPinGroup) CContentsManager::GetInstance()->RegisterContent(kBankPinContent, 1, TAG_0_0_0_0, -1);
        ui = std::make_unique<CUIMgr>();
        if (NuvorItemSlotManager* slots = client.player.GetItemSlotManager()) slots->SetOwner(&client.player);
        opcodes = GroupOpcodes(*client.core, group);
    }

    // The gate frame, whose loading sheet takes the map login's steps (a refused step may have left it).
    void EnterGateFrame() {
        if (client.frames->GetCurrentFrameId() != DOCFRAME_GATE) client.Reset(DOCFRAME_GATE);
    }

    void Run(uint8_t group, const uint8_t* data, size_t size) {
        if (size < 1 || opcodes.empty()) return;
        uint32_t opcode = (uint32_t(group) << 8) | data[0];
        if (!std::binary_search(opcodes.begin(), opcodes.end(), opcode)) opcode = opcodes[data[0] % opcodes.size()];
        if (mapLogin) EnterGateFrame();
        if (group == kBankPinGroup)
            if (auto* pin = dynamic_cast<CUIBank_SecretNum*>(ui->FindWindowById(CUIBank_SecretNum::kWindowId)))
                pin->purpose = 1 + data[size - 1] % 4;
        // A handler may have logged the player out or left the game: every input starts in it.
        g_pPlayerEntity = &client.player;
        SetGameStarted(!mapLogin);
        CProtocol* kind = client.core->FindProtocol(opcode);
        CProtocolData body = CProtocolData::Wrap(int32_t(size - 1), data + 1);
        if (kind) kind->Unpack(&body);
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
