// Simple particle emitters: the shared pool of 500, emission counts, spawning, curves, retirement
// and the four render modes.
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/SimpleEmitter.h"
#include "support/EffectFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The emitter reads params while it runs, not just in Init: a colour changed after Make shows up
// in ColourAt. Params is declared first and so destroyed last, which keeps it alive for the
// emitter. Make replaces the previous emitter, which ends references from an earlier call.
struct Simple {
    SimpleParticleParams params;
    std::unique_ptr<CSimpleEmitter> emitter;
    explicit Simple(int kind) {
        params.emitterKind = kind;
    }
    CSimpleEmitter& Make() {
        emitter = CSimpleEmitter::Create(params.emitterKind);
        emitter->Init(params, 1, 0);
        return *emitter;
    }
};

TEST(SimpleEmitter, StreamCountsAndSpawn) {
    Simple s(0);
    s.params.emissionRate = 10.0f;
    s.params.lifetime[0] = s.params.lifetime[1] = 0.1f;
    s.params.startColor.Set(1, 2, 3, 4);
    s.params.startSize[0] = 6.0f;
    s.params.directionWeight = 1.0f;
    CSimpleEmitter& e = s.Make();
    // 10 a second over 0.25 s is 2.5: two particles now and 0.5 kept for the next call. The
    // lifetime of 0.1 s is raised to 0.2.
    e.Emit(1.0f);  // dt held to 0.25
    ASSERT_EQ(e.GetLiveCount(), 2u);
    EXPECT_FLOAT_EQ(e.GetAccumulator(), 0.5f);
    const SimpleParticle& p = *e.GetParticle(0);
    EXPECT_FLOAT_EQ(p.lifetime, 0.2f);
    EXPECT_EQ(p.a, 4);
    EXPECT_FLOAT_EQ(p.width, 6.0f);
    EXPECT_NEAR(p.direction.Length(), 1.0f, 1e-5f);
    e.Release();
    EXPECT_EQ(CSimpleParticlePool::Shared().GetLiveCount(), 0);
}

TEST(SimpleEmitter, PoolOf500AndOneShots) {
    Simple a(1), b(1);
    a.params.emissionRate = 10000.0f;
    b.params.emissionRate = 5.0f;
    CSimpleEmitter& ea = a.Make();
    CSimpleEmitter& eb = b.Make();
    // A burst's rate is a count, whatever the time step: emitter ec below gets 5 from 0.1 s. Here
    // 10000 is cut to the 500 the shared pool holds, so eb finds nothing left, and its one burst
    // counts as spent even after ea gives its particles back.
    ea.Emit(0.1f);
    EXPECT_EQ(ea.GetLiveCount(), 500u);
    eb.Emit(0.1f);
    EXPECT_EQ(eb.GetLiveCount(), 0u);
    ea.Release();
    eb.Emit(0.1f);
    EXPECT_EQ(eb.GetLiveCount(), 0u);  // a burst fires only once
    Simple c(1);
    c.params.emissionRate = 5.0f;
    CSimpleEmitter& ec = c.Make();
    ec.Emit(0.1f);
    ec.Emit(0.1f);
    EXPECT_EQ(ec.GetLiveCount(), 5u);
    // Gravity bends the burst's direction downwards as it ages.
    ec.Advance(0.5f);
    EXPECT_LT(ec.GetParticle(0)->direction.y, 0.0f);
}

TEST(SimpleEmitter, CurvesAndRetirement) {
    Simple s(0);
    s.params.startColor.Set(0, 0, 0, 0);
    s.params.midColor.Set(255, 255, 255, 255);
    s.params.endColor.Set(0, 0, 0, 0);
    s.params.colorMidTime = 0.0f;  // becomes 0.1
    CSimpleEmitter& e = s.Make();
    int c[4];
    // With the mid time raised to 0.1, 0.05 is halfway from 0 to 255, and 127.5 loses its
    // fraction.
    e.ColourAt(0.05f, c);
    EXPECT_EQ(c[0], 127);
    s.params.colorMidTime = 0.5f;
    CSimpleEmitter& e2 = s.Make();
    e2.ColourAt(0.25f, c);
    EXPECT_EQ(c[0], 127);
    s.params.endColor.Set(-500, 900, 0, 0);
    e2.ColourAt(1.0f, c);
    EXPECT_EQ(c[0], 0);  // clamped to 0..255
    EXPECT_EQ(c[1], 255);

    kit::EffectClock clock;
    clock.SetSeconds(1.0);  // a last time of 0 means "not yet read"
    s.params.lifetime[0] = s.params.lifetime[1] = 1.0f;
    s.params.emissionRate = 4.0f;
    CSimpleEmitter& r = s.Make();
    r.Emit(0.25f);
    ASSERT_EQ(r.GetLiveCount(), 1u);
    // Rate 4 over 0.25 s has made one particle, and the stop keeps others from joining it.
    r.SetEmitting(true);
    r.SetStop(true);
    r.Update(1.0f);  // first reading
    clock.Advance(0.85f);
    r.Update(1.0f);
    EXPECT_EQ(r.GetLiveCount(), 1u);  // 0.85 is not beyond 90 %
    clock.Advance(0.1f);
    r.Update(1.0f);  // retired before it advances: still there at 0.85
    EXPECT_EQ(r.GetLiveCount(), 1u);
    // The clock stands still for this update, yet the particle goes: the age of 0.95 it reached in
    // the one before is past 0.9.
    r.Update(1.0f);
    EXPECT_EQ(r.GetLiveCount(), 0u);
}

// An effect file's colours are any 32-bit values and its mid time any float; a particle past its
// lifetime reads its curve beyond the end.
TEST(SimpleEmitter, ColoursStayInAChannelWhateverTheFileSays) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Start and middle at opposite ends of the 32-bit range differ by more than an int holds. At x
    // = 0.375, three quarters of the way to 0.5, the rising case is about 2^30 and clamps to 255.
    // At x = 1e9 the value itself is beyond an int, so it has to be clamped before it is
    // converted. NaN fails every ordered comparison, so a range check on the mid time can miss it.
    struct Case {
        const char* what;
        float mid;
        int start, middle, end;
        float x;
        int expected;
    } cases[] = {
        {"long past the end, rising", 0.5f, 0, 0, 255, 1e9f, 255},
        {"long past the end, falling", 0.5f, 0, 255, 0, 1e9f, 0},
        {"lowest to highest", 0.5f, INT32_MIN, INT32_MAX, 0, 0.375f, 255},
        {"highest to lowest", 0.5f, INT32_MAX, INT32_MIN, 0, 0.375f, 0},
        {"mid time of NaN", nan, 0, 255, 255, 0.5f, 0},
    };
    for (const Case& k : cases) {
        Simple s(0);
        s.params.colorMidTime = k.mid;
        s.params.startColor.Set(k.start, k.start, k.start, k.start);
        s.params.midColor.Set(k.middle, k.middle, k.middle, k.middle);
        s.params.endColor.Set(k.end, k.end, k.end, k.end);
        int c[4];
        s.Make().ColourAt(k.x, c);
        EXPECT_EQ(c[0], k.expected) << k.what;
        EXPECT_EQ(c[3], k.expected) << k.what;
    }
}

TEST(SimpleEmitter, RenderModes) {
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        Simple s(0);
        s.params.emissionRate = 4.0f;
        s.params.renderMode = mode;
        s.params.blendType = 2;
        s.params.direction = {1, 0, 0};
        s.params.directionWeight = 1.0f;
        CSimpleEmitter& e = s.Make();
        e.Emit(0.25f);
        e.SetEmitting(true);
        NuvorParticleRender::Shared().Clear();
        e.Render();
        const auto& q = NuvorParticleRender::Shared().GetQueued();
        // One particle gives one quad, except in mode 3, which queues three for it; the second has
        // alpha 204, 80 percent of 255.
        ASSERT_EQ(q.size(), mode == 3 ? 3u : 1u);
        EXPECT_EQ(q[0].drawMode, 42);
        EXPECT_EQ(q[0].kind, mode == 0 ? NuvorParticleQuad::kBillboard : NuvorParticleQuad::kFree);
        if (mode == 3) EXPECT_EQ(q[1].corners[0].colour >> 24, 204u);
        NuvorParticleRender::Shared().Clear();
    }
}

}  // namespace
