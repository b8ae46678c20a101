// 200 equal cylinders of 24 segments started in one frame, through the shape data store: the first
// builds its vertex and index buffers, the other 199 share its record. The baseline starts the same
// 200 shapes with no store, so each one builds and fills buffers of its own. Both run the shapes'
// whole start (instance, keys, buffers) on the recording device and end with the shapes gone and the
// store emptied, so every iteration starts from nothing.
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Etc/EffectEngine/Src/PolyDataStore.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "support/EffectFiles.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace bench_shapes {

constexpr int kCylinders = 200;
constexpr int32_t kSegments = 24;

struct ShapeBench {
    ShapeBench() {
        engine.Start(nullptr, (root.Path() + "/client").c_str());
        SetEffectEngineHost(engine.root.get(), nullptr);
        const std::string block = kit::LeBytes().F32(40).F32(40).F32(80).I32(kSegments).I32(0).F32(1).F32(1).F32(0).Str();
        auto* def = new CPolygonElementDef();
        def->kindName = "SEP_Cylinder";
        def->blendKind = 1;
        auto data = std::make_unique<uint8_t[]>(block.size());
        std::memcpy(data.get(), block.data(), block.size());
        def->SetExtraData(std::move(data), uint32_t(block.size()));
        def->AddKey(1)->duration = 10.0f;
        effect.AddPolygonDef(def);
        effect.Prepare();
    }
    ~ShapeBench() { SetEffectEngineHost(nullptr, nullptr); }

    // Starts the 200 shapes; returns how many have buffers.
    int StartAll() {
        instances.clear();
        clock.Advance(0.1);
        int drawable = 0;
        for (int i = 0; i < kCylinders; ++i) {
            instances.emplace_back(effect.CreateInstance());
            CPolygonShape* shape = instances.back()->shapes[0].get();
            shape->Update(0.1f, 1.0f);
            drawable += shape->GetVertexCount() > 0;
        }
        return drawable;
    }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::EffectClock clock;
    CEffectTemplate effect;
    std::vector<std::unique_ptr<CEffectInstance>> instances;
};

void BM_CylindersThroughTheStore(benchmark::State& state) {
    ShapeBench bench;
    for (auto _ : state) {
        PolyDataStore store;
        if (bench.StartAll() != kCylinders || store.GetRecordCount() != 1) state.SkipWithError("the shapes did not share one record");
        bench.instances.clear();
        store.PurgeAt(1e9f);
    }
    state.SetItemsProcessed(state.iterations() * kCylinders);
}
BENCHMARK(BM_CylindersThroughTheStore);

void BM_CylindersEachBuildItsBuffers(benchmark::State& state) {
    ShapeBench bench;
    for (auto _ : state) {
        if (bench.StartAll() != kCylinders) state.SkipWithError("a shape has no buffers");
        bench.instances.clear();
    }
    state.SetItemsProcessed(state.iterations() * kCylinders);
}
BENCHMARK(BM_CylindersEachBuildItsBuffers);


// One of the 200 shapes builds its buffers and the others share its record: 0.10-0.13x measured (0.08-0.11x
// on a later machine), at most 0.22x, under three times the lowest.
KAVEL_BENCH_PAIR("BM_CylindersThroughTheStore", "BM_CylindersEachBuildItsBuffers", 0.22);

}  // namespace bench_shapes
