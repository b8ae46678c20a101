// Sends arbitrary bodies to the loot box handlers (group 0x24) and to the two theft results (0x144B,
// 0x144C) with the loot manager (341) and the theft reel (342) present, a local player whose bags
// hold items and an item manager that knows two item types. Byte 0 picks the handler, byte 1 the
// loot page shown (its low three bits) and whether the reel is open (bit 3); the body follows. A
// reel left stopping runs to its end.
#include "FuzzItems.h"
#include "FuzzScratch.h"

#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/PvpDungeon/UIBootyMgr.h"
#include "Interface3/PvpDungeon/UIRobber.h"
#include "Network/Disposer.h"
#include "Network/HonorRewardMessages.h"
#include "Network/LootMessages.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class QuietLootReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct LootWorld {
    QuietLootReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CEntityFactory factory;
    CContentsManager contents;
    CChatWindows chat;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CUIMgr> ui;
    std::unique_ptr<CPlayer> player;
    CUIBootyMgr* booty = nullptr;
    CUIRobber* robber = nullptr;
    std::vector<uint32_t> opcodes;

    LootWorld() {
        contents.SetServiceTag(ServiceTagTable[TAG_1_1_0_0]);  // loot (150, 197, 198) and theft (184) on
        RegisterLootProtocols(core);
        RegisterProtocolKind(core, kRobberInfoOpcode, nullptr, Unflat_RobberInfo, kProtoFlagLink0);
        RegisterProtocolKind(core, kRobberDetailOpcode, nullptr, Unflat_RobberDetail, kProtoFlagLink0);
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack) opcodes.push_back(opcode);
        const std::string folder = fuzzkit::Scratch("fuzz-loot");
        fuzzkit::WriteItemData(folder, {{"ItemWeapon.bin", {0x280061, 0x280062}}});
        items = std::make_unique<NuvorItemManager>(folder, 0);
        ui = std::make_unique<CUIMgr>(false);
        ui->AddWindow(booty = new CUIBootyMgr(ui.get()));
        ui->AddWindow(robber = new CUIRobber(ui.get()));
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        g_pPlayerEntity = player.get();
    }

    // The same bags before every input: ids 1-8 of both types in inventory 1.
    void Refill() {
        NuvorItemSlotManager* slots = player->GetItemSlotManager();
        slots->Reset();
        slots->SetOwner(player.get());
        for (uint32_t id = 1; id <= 8; ++id) {
            QR_ITEM record;
            record.type = id % 2 ? 0x280061 : 0x280062;
            record.id = id;
            record.inventory = 1;
            record.slot = uint8_t(id);
            record.stack = 1;
            if (NuvorItem* item = items->CreateItem(record))
                if (!slots->SetItem(1, int(id), item, nullptr)) delete item;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LootWorld world;
    if (size < 2 || world.opcodes.empty()) return 0;
    world.Refill();
    world.booty->SelectPage(data[1] & 7);
    world.booty->isBusy = 0;
    world.robber->Reset();
    if (data[1] & 8) world.robber->Activate();
    const uint32_t opcode = world.opcodes[data[0] % world.opcodes.size()];
    CProtocolData body = CProtocolData::Wrap(int32_t(size - 2), data + 2);
    world.core.FindProtocol(opcode)->unpack(&body);
    for (int frame = 0; frame < 600 && world.robber->runState == CUIRobber::kStopping; ++frame) {
        world.robber->Update(1.0f / 30.0f);
        world.robber->DrawReel();
    }
    // Every page drawn once with what it took.
    for (int page = 0; page < CUIBootyMgr::kPages; ++page)
        if (CUIBase* shown = world.booty->GetPage(page)) shown->Show();
    world.robber->Deactivate();
    world.ui->CloseAllWindows();
    if (NuvorItemSlotManager* slots = world.player->GetItemSlotManager()) slots->PurgeDeletedItems();
    return 0;
}
