// Sends arbitrary bodies to every guild answer and notice handler (groups 0x1C and 0x21) with window
// 287 and its message manager present, a guild model and a local player with a slot manager.
// Byte 0 picks the handler: the message manager's six (0x2120, 0x211A, 0x211E, 0x211C, 0x210C,
// 0x2122) first, then the others in opcode order; the body follows.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Network/Disposer.h"
#include "Network/GuildMessages.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kGuildFuzzOpcodes[] = {0x2120, 0x211A, 0x211E, 0x211C, 0x210C, 0x2122};

class QuietGuildReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct GuildMessageWorld {
    QuietGuildReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CContentsManager contents;
    GuildDataManager guild;
    std::unique_ptr<CPlayer> player;
    CGuildWindowMgr3* window = nullptr;
    std::vector<uint32_t> opcodes{std::begin(kGuildFuzzOpcodes), std::end(kGuildFuzzOpcodes)};

    GuildMessageWorld() {
        RegisterGuildProtocols(core);
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack && std::find(opcodes.begin(), opcodes.end(), opcode) == opcodes.end())
                opcodes.push_back(opcode);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        player->SetGuildId(7);
        player->guildAuthority = 0xFF;
        if (NuvorItemSlotManager* slots = player->GetItemSlotManager()) slots->SetOwner(player.get());
        g_pPlayerEntity = player.get();
        window = new CGuildWindowMgr3(&ui);
        ui.AddWindow(window);
        g_pPlayerEntity = nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuildMessageWorld world;
    if (size < 1) return 0;
    g_pPlayerEntity = world.player.get();
    const uint32_t opcode = world.opcodes[data[0] % world.opcodes.size()];
    // Every request kind is pending, so each answer is taken as the reply it claims to be.
    CUIGuildMsgManager& manager = world.window->GetMsgManager();
    manager.SetPendingBit(0x7FF);
    CProtocol* kind = world.core.FindProtocol(opcode);
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 1), data + 1);
    if (kind && kind->unpack) kind->unpack(&body);
    if (NuvorItemSlotManager* slots = world.player->GetItemSlotManager()) slots->PurgeDeletedItems();
    g_pPlayerEntity = nullptr;
    return 0;
}
