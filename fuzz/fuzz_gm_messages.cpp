// Sends arbitrary bodies to every answer handler of the game masters' group (0x1B) with a local
// player (authority above 10, a slot manager), another player in the scene and the chat sink. Byte 0
// picks the handler, byte 1 whether the local player exists; the body follows.
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "item/NuvorItemSlotManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class QuietGmReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct GmWorld {
    QuietGmReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CEntityFactory factory;
    CUIMgr ui{false};
    CContentsManager contents;
    std::unique_ptr<CPlayer> player;
    std::vector<uint32_t> opcodes;

    GmWorld() {
        RegisterGmCommandProtocols(core);
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack) opcodes.push_back(opcode);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        player->name = "Me";
        player->authorityLevel = 250;
        if (NuvorItemSlotManager* slots = player->GetItemSlotManager()) slots->SetOwner(player.get());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GmWorld world;
    if (size < 2 || world.opcodes.empty()) return 0;
    g_pPlayerEntity = (data[1] & 1) ? world.player.get() : nullptr;
    const uint32_t opcode = world.opcodes[data[0] % world.opcodes.size()];
    CProtocol* kind = world.core.FindProtocol(opcode);
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 2), data + 2);
    kind->unpack(&body);
    if (NuvorItemSlotManager* slots = world.player->GetItemSlotManager()) slots->PurgeDeletedItems();
    g_pPlayerEntity = nullptr;
    return 0;
}
