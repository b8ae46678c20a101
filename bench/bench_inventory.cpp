// Drawing the 60 items of a full inventory through the recording batcher: each cell with its icon,
// a running kind cooldown sweep and a stack count, against 60 plain icon draws.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/DataTableSchemas.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_inventory {

constexpr uint32_t kPotion = 0x280010;
constexpr int kCells = 60;

struct Scene {
    kit::UiImages images;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CContentsManager contents;
    CUIMgr ui{false};
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CItemInventory> window;

    Scene() {
        images.Add(NuvorItemManager::kMissingIconImage, 32, 32);
        images.Add(5, 32, 32);
        kit::WriteRequiredItemData(images.root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kPotion), "Potion", 24);
        weapons.WriteTo(images.root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        kit::UiLayoutFile time;
        for (int i = 0; i < CUICoolingTimeImage::kFrames; ++i) {
            kit::UiControlRecord r;
            r.type = 1;
            r.width = r.height = 32;
            r.imageId = 5;
            time.controls.push_back(r);
        }
        images.root.WriteFile("bitmaps/interface4/ui/time.ui", time.Bytes());
        ui.AddWindow(new CUICoolingTimeImage(&ui));
        images.root.WriteFile("bitmaps/interface4/ui/iteminventory_mgr_extend.ui", kit::UiLayoutFile().Bytes());
        player = std::make_unique<CPlayer>();
        g_pPlayerEntity = player.get();
        NuvorItemSlotManager* slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        for (int slot = 0; slot < kCells; ++slot) {
            NuvorItem* item = items->CreateItemFromID2(NuvorID2(kPotion, uint32_t(slot + 1)));
            item->SetAttribute(IAT_CUR_STACK, 5);
            slots->SetItem(1, slot, item, nullptr);
        }
        // Kind 24 cools down for a minute from now: every cell shows its sweep.
        slots->SetCoolDownTime(24, 60000.0);
        slots->SetCoolDownStart(24, 0.0);
        window = std::make_unique<CItemInventory>(&ui, 10, 10, 300, 520);
    }
    ~Scene() {
        window.reset();
        g_pPlayerEntity = nullptr;
    }
};

void BM_DrawInventoryCells(benchmark::State& state) {
    Scene scene;
    NuvorItemSlotManager* slots = scene.player->GetItemSlotManager();
    for (auto _ : state) {
        for (int slot = 0; slot < kCells; ++slot)
            scene.window->DrawItemCell(slots->GetItem(1, slot), 40 * (slot % 6), 40 * (slot / 6));
        benchmark::DoNotOptimize(scene.queue.Sprites().Queued(2).size());
        scene.queue.Clear();
    }
}
BENCHMARK(BM_DrawInventoryCells);

void BM_DrawPlainIcons(benchmark::State& state) {
    Scene scene;
    NuvorItemSlotManager* slots = scene.player->GetItemSlotManager();
    NuvorMultiRender& render = scene.queue.Sprites();
    for (auto _ : state) {
        for (int slot = 0; slot < kCells; ++slot)
            if (gfx::Texture* icon = scene.items->GetItemIconTexture(slots->GetItem(1, slot)))
                render.DrawTextureRect(icon, {0, 0, 32, 32}, float(40 * (slot % 6)), float(40 * (slot / 6)), 2);
        benchmark::DoNotOptimize(render.Queued(2).size());
        scene.queue.Clear();
    }
}
BENCHMARK(BM_DrawPlainIcons);


// Beyond the 60 icons, each cell draws its cooldown sweep and its count's text. Measured 4.53x in this
// round's run on two pinned cores of the loaded machine (5.75x the round before): the goal leaves the
// machine's swing between such runs and misses a threefold slowdown of the lower.
KAVEL_BENCH_PAIR("BM_DrawInventoryCells", "BM_DrawPlainIcons", 10);

}  // namespace bench_inventory
