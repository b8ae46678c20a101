// Sends arbitrary bodies to every answer handler of the area-occupation group (0x22) with window 204
// and the war's own windows present (on whatever layouts there are), a local player with a slot
// manager and a scene.
// Byte 0 picks the handler, byte 1 whether the local player exists; the body follows.
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarBanner.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarCurPoint.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntrance.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/Guild/UIObserverGuildWarBoard.h"
#include "Interface3/Guild/UIObserverGuildWarMgr.h"
#include "Network/AreaOccupationMessages.h"
#include "Network/Disposer.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "item/NuvorItemSlotManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class QuietAreaWarReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct AreaWarWorld {
    QuietAreaWarReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CEntityFactory factory;
    CUIMgr ui{false};
    CContentsManager contents;
    std::unique_ptr<CPlayer> player;
    std::vector<uint32_t> opcodes;

    AreaWarWorld() {
        RegisterAreaOccupationMessages(core);
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack) opcodes.push_back(opcode);
        ui.AddWindow(new CUIAreaOccupyGuildWarNpcMgr(&ui));
        // The war's own windows that the entry, points and observer answers reach.
        ui.AddWindow(new CUIAreaOccupyGuildWarEntrance(&ui));
        ui.AddWindow(new CUIAreaOccupyGuildWarEntranceStep2(&ui));
        ui.AddWindow(new CUIAreaOccupyGuildWarInfo(&ui, 100, 100, 212, 179));
        ui.AddWindow(new CUIAreaOccupyGuildWarScore(&ui, 0, 43, 256, 154));
        ui.AddWindow(new CUIAreaOccupyGuildWarCurPoint(&ui));
        ui.AddWindow(new CUIObserverGuildWarBoard(&ui));
        ui.AddWindow(new CUIObserverGuildWarMgr(&ui));
        ui.AddWindow(new CUIAreaOccupyGuildWarBanner(&ui));
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        player->SetGuildId(7);
        if (NuvorItemSlotManager* slots = player->GetItemSlotManager()) slots->SetOwner(player.get());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AreaWarWorld world;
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
