// Entity-message delivery through the router with pooled records, immediate and delayed, against
// the same flow with a record made by new and freed by delete for every message.
// Delayed, cores 4,5, medians of 9 interleaved repetitions, three runs alternated with the old build:
// 1.06-1.13x while the duplicate search opened every queued record and compared four fields in
// turn; 0.72-0.75x with a digest per queue slot (a batch 9.5 -> 6.7 us). The baseline does less
// than the router: it reads the clock once per batch where the router reads it at every send (a
// quarter of the pooled side's time), and its duplicate test leaves out the type and the sender.
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NuvorMessage.h"
#include "app/state/NuvorSystem.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <list>
#include <memory>

namespace bench_entity {

constexpr int kBatch = 64;

// A receiver whose handler does a little work with the message.
class Receiver : public EntityObjectClass {
public:
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override {
        if (message) handled += message->payload.code + uint32_t(event) + state->code;
        return true;
    }
    uint64_t handled = 0;
};

struct Fixture {
    Fixture() : scene(nullptr, nullptr, nullptr, Vector3(), 100.0f, 108140.0f, 15000.0f, 500.0f) {
        receiver = new Receiver();
        receiver->key = EntityKey(0x40001, 1);
        receiver->categoryMask = GetEntityKindInfo(4).mask;
        scene.InsertEntity(receiver);
    }
    ~Fixture() {
        scene.RemoveEntity(receiver);
        delete receiver;
    }
    SceneGraphClass scene;
    MsgRoute route;
    Receiver* receiver;
};

void Fill(NuvorMessage* m, const EntityKey& key, uint32_t payload, float time) {
    m->type = kMsgChangeState;
    m->sender = key;
    m->receiver = key;
    m->time = time;
    m->payload = StateId(payload);
    m->delivered = 0;
}

void BM_ImmediatePooled(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i)
            f.route.SendMsgNow(kMsgChangeState, f.receiver->key, f.receiver->key, StateId(0x60001 + uint32_t(i)));
    benchmark::DoNotOptimize(f.receiver->handled);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_ImmediateNewDelete(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            auto* m = new NuvorMessage();
            Fill(m, f.receiver->key, 0x60001 + uint32_t(i), float(FrameClockNow()));
            if (StateMachine* r = MsgRoute::FindReceiver(m->receiver)) {
                m->delivered = 1;
                r->Dispatch(kStateEventMessage, m);
            }
            delete m;
        }
    benchmark::DoNotOptimize(f.receiver->handled);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Delayed: a batch of distinct messages queued, then delivered by one update once due.
void BM_DelayedPooled(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            f.route.SendMsg(1e-9f, kMsgChangeState, f.receiver->key, f.receiver->key, StateId(0x60001 + uint32_t(i)));
        f.route.Update();
    }
    benchmark::DoNotOptimize(f.receiver->handled);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_DelayedNewDelete(benchmark::State& state) {
    Fixture f;
    std::list<NuvorMessage*> queue;
    for (auto _ : state) {
        const float now = float(FrameClockNow());
        for (int i = 0; i < kBatch; ++i) {
            bool duplicate = false;
            for (const NuvorMessage* q : queue)
                duplicate |= !q->delivered && q->payload.code == 0x60001 + uint32_t(i) && q->receiver == f.receiver->key;
            if (duplicate) continue;
            auto* m = new NuvorMessage();
            Fill(m, f.receiver->key, 0x60001 + uint32_t(i), now + 1e-9f);
            queue.push_back(m);
        }
        const float due = float(FrameClockNow());
        for (auto it = queue.begin(); it != queue.end();) {
            NuvorMessage* m = *it;
            if (m->time > due) {
                ++it;
                continue;
            }
            if (StateMachine* r = MsgRoute::FindReceiver(m->receiver)) {
                m->delivered = 1;
                r->Dispatch(kStateEventMessage, m);
            }
            delete m;
            it = queue.erase(it);
        }
    }
    benchmark::DoNotOptimize(f.receiver->handled);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_ImmediatePooled);
BENCHMARK(BM_ImmediateNewDelete);
BENCHMARK(BM_DelayedPooled);
BENCHMARK(BM_DelayedNewDelete);


// Pooled records at least as fast as new and delete.
KAVEL_BENCH_PAIR("BM_ImmediatePooled", "BM_ImmediateNewDelete", 1.0);
KAVEL_BENCH_PAIR("BM_DelayedPooled", "BM_DelayedNewDelete", 1.0);

}  // namespace bench_entity
