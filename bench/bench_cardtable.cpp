// One shown frame of the four-card table (five seats dealt and resting, ten chip piles, the turn
// timer with its count sprite, a bet bubble and the thinking bubble) through the recording batcher,
// against the same number of plain sprite draws of one texture.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "support/CardTableKit.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/UiKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

namespace bench_cardtable {

struct CardTableRig {
    kit::UiImages images;
    kit::TextQueue queue;
    kit::ChatTexts texts{19021};
    CContentsManager contents;
    CUIMgr ui{false};
    kit::EntityWorld world;
    CUICardGame* window = nullptr;
    CUICardTablePlay* table = nullptr;

    CardTableRig() {
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        for (int n : {153, 178}) contents.RegisterContent(n, 1, TAG_9_9_9_9, -1);
        kit::WriteCardTableFiles(images.root);
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 5).At(0, 0, 0).Insert(world.Scene()));
        window = new CUICardGame(&ui);
        ui.AddWindow(window);
        CCardGameRule& rule = *window->GetCardGameManager()->GetRule(2);
        rule.SetGameNumber(7);
        CardRoomState room;
        for (int s = 0; s < 5; ++s) {
            room.seats[s].key = CardPlayerKey{s == 0 ? 5u : 20u + s, s == 0 ? 7u : uint32_t(s)};
            room.seats[s].money = 1000;
            room.seats[s].state = 2;
            room.seats[s].name = "p";
        }
        room.lead = room.seats[0].key;
        rule.EnterRoom(room);
        const int own[4] = {101, 202, 303, 404};
        rule.OnGiveCards(own);
        table = static_cast<CUICardTablePlay*>(window->GetPlayWindow(2));
        table->Activate();
        table->ResetCardPositions();
        for (int i = 0; i < CUICardGamePlay::kPiles; ++i) table->pileLevel[i] = 1 + i % 5;
        rule.countdown = 4;
        table->SetThinkingSeat(0);
        table->ShowBetAction(2, 4);
        table->thinkingSeat = 3;
    }
    ~CardTableRig() {
        ui.RemoveWindow(window);
        delete window;
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
};

void BM_CardTableFrame(benchmark::State& state) {
    CardTableRig rig;
    NuvorMultiRender& batcher = rig.queue.Sprites();
    size_t sprites = 0;
    for (auto _ : state) {
        batcher.Clear();
        rig.table->actionSeat = 2;
        rig.table->thinkingSeat = 3;
        rig.table->Show();
        sprites = batcher.QueuedCount();
    }
    state.counters["sprites"] = double(sprites);
}
BENCHMARK(BM_CardTableFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainSpriteDraws(benchmark::State& state) {
    CardTableRig rig;
    NuvorMultiRender& batcher = rig.queue.Sprites();
    batcher.Clear();
    rig.table->Show();
    const size_t count = batcher.QueuedCount();
    const std::vector<NuvorSpriteRecord> shown = batcher.Queued(2);
    gfx::Texture* texture = shown.empty() ? nullptr : shown.front().texture;
    for (auto _ : state) {
        batcher.Clear();
        for (size_t i = 0; i < count; ++i) batcher.DrawTexture(texture, float(i), 0.0f, 2);
        benchmark::DoNotOptimize(batcher.QueuedCount());
    }
    state.counters["sprites"] = double(count);
}
BENCHMARK(BM_PlainSpriteDraws)->Unit(benchmark::kMicrosecond);

// The same pictures as the plain draws, through the table's windows: their walk, the seats' captions laid out
// and the batcher's sort, each no dearer than the plain draws themselves: at most 3x (2.0-2.4x measured;
// 3.2-3.6x on a later machine while each card and sprite was looked up in a tree of its images and
// the resource cache's hash map, 2.3-2.4x with both as flat tables).
KAVEL_BENCH_PAIR("BM_CardTableFrame", "BM_PlainSpriteDraws", 3.0);

}  // namespace bench_cardtable
