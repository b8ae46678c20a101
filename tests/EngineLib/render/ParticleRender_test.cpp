// The particle renderer on the recording device: pooled 168-byte records, back-to-front batches
// split by kind and by the staging arrays, and a lost device that draws nothing.
#include "EngineLib/Src/render/NuvorParticleRender.h"

#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

static_assert(offsetof(ParticleRecord, worldPosition) == 12);
static_assert(offsetof(ParticleRecord, vertices) == 24);
static_assert(offsetof(ParticleRecord, texture) == 152);
static_assert(offsetof(ParticleRecord, mode) == 160);
static_assert(offsetof(ParticleRecord, kind) == 164);

void ShaderModel2(gfx::RecordingDevice& d) {
    d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
    d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
}

// A quad of the null texture handle, so runs of it stay one batch.
NuvorParticleQuad Quad(int kind, float depth) {
    NuvorParticleQuad q;
    q.textureHandle[0] = int(ResHandle::kNullWord1);
    q.textureHandle[1] = int(ResHandle::kNullWord2);
    q.kind = kind;
    q.drawMode = 42;
    q.centre = gfx::Vector3(0.0f, 0.0f, depth);
    for (auto& c : q.corners) c.position = q.centre;
    return q;
}

std::vector<uint32_t> Triangles(const gfx::RecordingDevice& d, size_t from) {
    std::vector<uint32_t> out;
    for (size_t i = from; i < d.draws.size(); ++i) out.push_back(d.draws[i].primitiveCount);
    return out;
}

TEST(ParticleRender, BatchesBreakAtTheKindAndAtTheStagingArrays) {
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(ShaderModel2));
    NuvorParticleRender& render = NuvorParticleRender::Shared();
    render.Clear();
    const uint32_t free = ParticlePool::Instance().GetFreeCount();

    // 334 quads of one look: 333 (1,998 indices) and then 1.
    for (int i = 0; i < 334; ++i) render.QueueQuad(Quad(1, float(i)));
    size_t from = engine.device->draws.size();
    EXPECT_EQ(render.Render(), 2);
    EXPECT_EQ(Triangles(*engine.device, from), (std::vector<uint32_t>{666, 2}));
    // Every record went back; the pool only grew.
    EXPECT_EQ(render.GetRecordCount(), 0u);
    EXPECT_GE(ParticlePool::Instance().GetFreeCount(), free);

    // Kinds 1, 1, 4 back to front: two batches.
    render.QueueQuad(Quad(1, 30.0f));
    render.QueueQuad(Quad(1, 20.0f));
    render.QueueQuad(Quad(4, 10.0f));
    from = engine.device->draws.size();
    EXPECT_EQ(render.Render(), 2);
    std::vector<uint32_t> runs = Triangles(*engine.device, from);
    std::sort(runs.begin(), runs.end());
    EXPECT_EQ(runs, (std::vector<uint32_t>{1, 4}));

    // Particles of a handle that names no texture report each and draw in batches of their own.
    for (int i = 0; i < 3; ++i) {
        NuvorParticleQuad unknown = Quad(1, float(i));
        unknown.textureHandle[0] = unknown.textureHandle[1] = -1;
        render.QueueQuad(unknown);
    }
    reports.Clear();
    from = engine.device->draws.size();
    EXPECT_EQ(render.Render(), 3);
    EXPECT_EQ(reports.Reports().size(), 3u);

    // A lost device draws nothing and still empties the queue into the pool.
    const uint32_t before = ParticlePool::Instance().GetFreeCount();
    for (int i = 0; i < 5; ++i) render.QueueQuad(Quad(1, 1.0f));
    engine.Device().SetDeviceLost(true);
    from = engine.device->draws.size();
    EXPECT_EQ(render.Render(), 0);
    EXPECT_EQ(engine.device->draws.size(), from);
    EXPECT_EQ(ParticlePool::Instance().GetFreeCount(), before);
    EXPECT_TRUE(render.GetQueued().empty());
    engine.Device().SetDeviceLost(false);
}

TEST(ParticleRender, AddedRecordsComeFromThePoolAndGoBackAfterTheDraw) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(ShaderModel2));
    engine.Camera().SetLookAt(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    NuvorParticleRender render;
    ParticleRecord record;
    record.worldPosition[2] = 250.0f;
    record.kind = 4;
    record.vertices[0] = 7;
    const uint32_t free = ParticlePool::Instance().GetFreeCount();
    render.AddParticle(record);
    record.vertices[0] = 9;  // the caller's record is its own again
    ASSERT_EQ(render.GetRecordCount(), 1u);
    EXPECT_EQ(ParticlePool::Instance().GetFreeCount() + 1, free);
    EXPECT_EQ(render.Render(), 1);
    EXPECT_EQ(ParticlePool::Instance().GetFreeCount(), free);
}

}  // namespace
