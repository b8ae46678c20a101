/*
 * Exercises the render objects shared by the whole engine, the ring-like dynamic buffers and the
 * resource pools on a recording device. Starting the engine already restores the shared objects,
 * so tests that script a device failure first invalidate them, queue the failing results and then
 * restore. Dynamic buffers append behind the previous data until a request no longer fits, then
 * start over at 0 with a discarding lock. Where a failure ends the process, an exit trap turns the
 * exit into an exception so the report and the message box can be checked.
 */
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/DynamicBuffer.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorFontTexture.h"
#include "EngineLib/Src/render/ProjectedShadow.h"
#include "EngineLib/Src/render/RenderResourcePools.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/RenderToSurface.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The two lock flag sets share the bit 0x800 and differ in 0x2000 against 0x1000. The tests
// compare whole values, so a change to the shared bit fails them as well.
constexpr uint32_t kDiscard = 0x2800, kNoOverwrite = 0x1800;

TEST(MainRender, RestoreMakesTheSharedObjectsAndInvalidateDropsThem) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorMainRender& main = *engine.root->GetMainRender();
    // Valid preview indices are 0 to 2. Index 3 has to answer null from the getters, and releasing
    // or recreating it has to be harmless; those two calls pass simply by returning.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(main.GetPreviewTexture(i), nullptr) << i;
        EXPECT_EQ(main.GetPreviewTexture(i)->Width(), 256u);
        ASSERT_NE(main.GetPreviewRenderToSurface(i), nullptr);
        ASSERT_NE(main.GetPreviewRenderToSurface(i)->DepthSurface(), nullptr);
        EXPECT_EQ(main.GetPreviewRenderToSurface(i)->DepthSurface()->Format(), gfx::fmt::D24S8);
        EXPECT_EQ(main.GetPreviewSurface(i)->Owner(), main.GetPreviewTexture(i));
    }
    EXPECT_EQ(main.GetPreviewTexture(3), nullptr);
    EXPECT_EQ(main.GetPreviewSurface(3), nullptr);
    EXPECT_EQ(main.GetPreviewRenderToSurface(3), nullptr);
    main.ReleasePreviewTarget(3);
    main.RecreatePreviewTarget(3);

    ASSERT_NE(main.GetBufferSetA(), nullptr);
    // These references are used just up to the invalidation below, after which the getter answers
    // null. Set A is fetched anew once the objects are restored.
    NuvorDynamicBufferPair& a = *main.GetBufferSetA();
    NuvorDynamicBufferPair& b = *main.GetBufferSetB();
    // Lengths are in bytes, the capacity times the element size: 65000 indices of 2 bytes make
    // 130000, and 16384 vertices of 36 bytes make 589824. Set B has 35000 indices and 8192
    // vertices of 32 bytes.
    EXPECT_EQ(a.Indices().GetBuffer()->Length(), 65000u * 2);
    EXPECT_EQ(a.Vertices().GetBuffer()->Length(), 16384u * 36);
    EXPECT_EQ(a.Vertices().GetBuffer()->Usage(), gfx::usage::WriteOnly | gfx::usage::Dynamic);
    EXPECT_EQ(a.GetFormat(), 338u);
    EXPECT_EQ(b.Indices().GetBuffer()->Length(), 35000u * 2);
    EXPECT_EQ(b.Vertices().GetBuffer()->Length(), 8192u * 32);
    EXPECT_EQ(b.GetFormat(), 0u);
    EXPECT_NE(main.GetSprite(), nullptr);
    EXPECT_NE(main.GetEngineFont(), nullptr);
    EXPECT_EQ(main.GetEngineFont()->GetHeight(), 8);
    EXPECT_STREQ(main.GetEngineFont()->GetFaceName(), "Arial");
    ASSERT_NE(main.GetShadowTarget(), nullptr);
    EXPECT_EQ(main.GetShadowTarget()->DepthSurface(), nullptr);
    EXPECT_TRUE(main.SupportsProjectedTextures());
    EXPECT_EQ(main.FreePoolTextures(), 28);
    EXPECT_EQ(main.GetFadeQuad()->Length(), 80u);

    // Shadows borrow pooled textures under the lock; the 29th finds none.
    std::vector<ProjectedShadow> shadows(29);
    // The vector has its full size from the start and does not grow, so the shadow addresses
    // handed to the pool stay valid.
    for (int i = 0; i < 28; ++i) EXPECT_NE(main.AcquireShadowTexture(&shadows[i]), nullptr) << i;
    gfx::Surface* surface = nullptr;
    EXPECT_EQ(main.AcquireShadowTexture(&shadows[28], &surface), nullptr);
    EXPECT_EQ(main.FreePoolTextures(), 0);
    // Giving one texture back is enough for the refused shadow to succeed, this time with its
    // surface filled in as well.
    main.ReleaseShadowTexture(&shadows[0]);
    EXPECT_NE(main.AcquireShadowTexture(&shadows[28], &surface), nullptr);
    EXPECT_NE(surface, nullptr);

    // A reset drops every default-pool object and makes it again for the new size.
    main.InvalidateDeviceObjects();
    EXPECT_EQ(main.GetBufferSetA(), nullptr);
    EXPECT_EQ(main.GetPreviewTexture(0), nullptr);
    EXPECT_EQ(main.GetSprite(), nullptr);
    // The shadows still held their textures when the device objects went. The invalidation forgets
    // the borrowers itself, and the restore starts again with a full pool of 28 although nothing
    // was returned.
    EXPECT_EQ(main.ShadowUserCount(), 0u);
    EXPECT_EQ(main.FreePoolTextures(), 0);
    main.RestoreDeviceObjects();
    EXPECT_EQ(main.FreePoolTextures(), 28);
    EXPECT_TRUE(main.GetBufferSetA()->Vertices().IsFresh());
}

TEST(MainRender, PreviewsStayEmptyWhenTheDeviceCannotMakeThem) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorMainRender& main = *engine.root->GetMainRender();
    // The start has already made the previews, so they must be dropped first. Otherwise the queued
    // results would not meet their creation.
    main.InvalidateDeviceObjects();
    engine.device->textureResults = {gfx::result::OutOfVideoMemory, gfx::result::OutOfVideoMemory,
                                     gfx::result::OutOfVideoMemory};
    main.RestoreDeviceObjects();
    EXPECT_EQ(main.GetPreviewTexture(0), nullptr);
    EXPECT_EQ(main.GetPreviewRenderToSurface(2), nullptr);
    // A preview that cannot be made is tolerated: the restore carries on and the dynamic buffers
    // still appear. Failing to make one of those is fatal, as the next test shows.
    EXPECT_NE(main.GetBufferSetB(), nullptr);
}

TEST(MainRender, AFailedDynamicBufferEndsTheProcessAfterItsReport) {
    // The vertex case words its report and its box differently ("dynamicbuffer" and "dynamic
    // buffer"), so the two texts are kept apart in the table.
    const struct {
        bool index;
        const char* subject;
        const char* box;
    } cases[] = {{true, "fail to create dynamic index", "fail to create dynamic index"},
                 {false, "fail to create dynamicbuffer", "fail to create dynamic buffer"}};
    for (const auto& c : cases) {
        kit::RecordingEngine engine;
        ASSERT_TRUE(engine.Start());
        NuvorMainRender& main = *engine.root->GetMainRender();
        main.InvalidateDeviceObjects();
        // The engine font's vertex buffer is made before the dynamic buffers.
        if (!c.index) engine.device->vertexBufferResults.push_back(gfx::result::Ok);
        (c.index ? engine.device->indexBufferResults : engine.device->vertexBufferResults)
            .push_back(gfx::result::OutOfVideoMemory);
        // The recorders are made after the start and inside the loop, so they hold what this one
        // failure produced and the counts of 1 below are exact.
        kit::EngineReportRecorder reports;
        kit::MessageBoxRecorder boxes;
        kit::ExitTrap trap;
        // The value -1 marks that no exit was caught. The checks after the try therefore demand
        // both that the process was ended and that its code was not 0.
        int code = -1;
        try {
            main.RestoreDeviceObjects();
        } catch (const kit::ExitTrap::Exited& e) {
            code = e.code;
        }
        EXPECT_NE(code, 0) << c.subject;
        EXPECT_NE(code, -1) << c.subject;
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].subject, c.subject);
        EXPECT_EQ(reports.Reports()[0].body, "opps");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.box);
        EXPECT_EQ(boxes.Boxes()[0].caption, "error");
    }
}

TEST(DynamicBuffers, LocksRunFrontToBackAndDiscardAtTheEnd) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    // Ten indices and ten vertices of 32 bytes: small enough for a handful of appends to reach the
    // end.
    NuvorDynamicBufferPair set(&engine.Device(), 10, 10, 32, 0);
    gfx::VertexBuffer* vb = set.Vertices().GetBuffer();
    // The source has one vertex more than the buffer, so the oversized append below is given
    // readable memory. The byte pattern makes data copied from or to a wrong offset visible.
    std::vector<uint8_t> source(32 * 11);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7 + 1);

    // Traced over a capacity of 10: 4 vertices go to 0, 3 to 4 and 3 to 7, which fills the buffer
    // exactly. One more does not fit, so it discards and lands at 0; 9 then fit behind it at 1,
    // and the last 10 need a new start. Discarding in the middle of a pass would throw away
    // vertices appended earlier.
    const struct {
        int count;
        int start;
        uint32_t flags;
    } steps[] = {{4, 0, kDiscard}, {3, 4, kNoOverwrite}, {3, 7, kNoOverwrite}, {1, 0, kDiscard},
                 {9, 1, kNoOverwrite}, {10, 0, kDiscard}};
    for (const auto& s : steps) {
        EXPECT_EQ(set.AppendVertices32(s.count, source.data()), s.start) << s.count;
        EXPECT_EQ(set.vertexCount, s.count);
        EXPECT_EQ(vb->LastLockFlags(), s.flags) << s.count << " at " << s.start;
        EXPECT_EQ(vb->LastLockOffset(), uint32_t(s.start) * 32);
        EXPECT_EQ(std::memcmp(vb->Data() + s.start * 32, source.data(), size_t(s.count) * 32), 0);
        EXPECT_FALSE(vb->IsLocked());
    }
    // Above the capacity: no room, nothing copied, a count of 0.
    const std::vector<uint8_t> before(vb->Data(), vb->Data() + vb->Length());
    EXPECT_EQ(set.AppendVertices32(11, source.data()), 0);
    // The start 0 is also a valid answer for a successful append, so a caller has to read
    // vertexCount to recognise a refusal.
    EXPECT_EQ(set.vertexCount, 0);
    EXPECT_EQ(std::memcmp(vb->Data(), before.data(), before.size()), 0);
    // 36-byte vertices do not fit a set of 32-byte ones.
    EXPECT_EQ(set.AppendVertices36(1, source.data()), 0);
    EXPECT_EQ(set.vertexCount, 0);

    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(set.AppendIndices(6, indices), 0);
    EXPECT_EQ(set.Indices().GetBuffer()->LastLockFlags(), kDiscard);
    // Six indices and four fill the ten places. The following lock for 3 finds no room behind them
    // and wraps to 0.
    EXPECT_EQ(set.AppendIndices(4, indices), 6);
    EXPECT_EQ(set.Indices().GetBuffer()->LastLockFlags(), kNoOverwrite);
    // This form hands out the memory for the caller to fill, so it needs a matching unlock, unlike
    // the append calls. A refused lock returns null and leaves nothing to unlock.
    uint16_t* room = static_cast<uint16_t*>(set.LockIndices(3));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(set.startIndex, 0);
    set.UnlockIndices();
    EXPECT_EQ(set.LockVertices(11), nullptr);
}

TEST(DynamicBuffers, SetADrawsIndexedLinesAndTriangles) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorDynamicBufferPair& a = *engine.root->GetMainRender()->GetBufferSetA();
    std::vector<uint8_t> vertices(36 * 3, 0);
    const uint16_t lines[6] = {0, 1, 1, 2, 2, 0}, triangle[3] = {0, 1, 2};
    // Drops what the start may have drawn, so the indices 0 to 2 below belong to this test.
    engine.device->draws.clear();
    EXPECT_TRUE(a.DrawIndexedLines(6, lines, 3, vertices.data()));
    EXPECT_TRUE(a.DrawIndexedTriangles(3, triangle, 3, vertices.data()));
    ASSERT_EQ(engine.device->draws.size(), 2u);
    EXPECT_EQ(engine.device->draws[0].type, gfx::prim::LineList);
    // Lines take two indices and triangles three: 6 / 2 gives 3 lines, and 3 / 3 gives 1 triangle.
    EXPECT_EQ(engine.device->draws[0].primitiveCount, 3u);
    EXPECT_EQ(engine.device->draws[0].format, 338u);
    EXPECT_EQ(engine.device->draws[1].type, gfx::prim::TriangleList);
    EXPECT_EQ(engine.device->draws[1].primitiveCount, 1u);
    EXPECT_EQ(a.startVertex, 3);
    // The batch form appends 36-byte vertices after them and draws a triangle list from there.
    NuvorIndexedBatch& batch = a;
    EXPECT_TRUE(batch.Draw(3, triangle, 3, vertices.data()));
    ASSERT_EQ(engine.device->draws.size(), 3u);
    EXPECT_EQ(engine.device->draws[2].type, gfx::prim::TriangleList);
    // Both earlier draws put 3 vertices and 6 + 3 indices into the shared buffers, so the batch
    // starts at vertex 6 and index 9. Its own 3 vertices move the next append to 9.
    EXPECT_EQ(batch.startVertex, 6);
    EXPECT_EQ(batch.startIndex, 9);
    EXPECT_EQ(batch.AppendVertices(2, vertices.data()), 9);
    EXPECT_EQ(batch.vertexCount, 2);
}

TEST(DynamicBuffers, AFailedLockEndsTheProcess) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorDynamicBufferPair& b = *engine.root->GetMainRender()->GetBufferSetB();
    b.Indices().GetBuffer()->FailNextLock();
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    // Without the trap the failed lock would end the test program itself.
    kit::ExitTrap trap;
    const uint16_t one = 0;
    EXPECT_THROW(b.AppendIndices(1, &one), kit::ExitTrap::Exited);
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "fail to lock dynamic index");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "fail to lock dynamic index");
}

TEST(RenderResourcePools, StaticIndexBuffersCountTheirBytesAndRefuseWhatTheyCannotHold) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    IndexBufferFactory factory(&engine.Device());
    // The total is one global counter, so the test compares with the value read here and does not
    // expect it to begin at zero.
    const uint32_t total = g_IndexBufferTotal;
    const uint16_t indices[4] = {9, 8, 7, 6};
    NuvorStaticIndexBuffer* buffer = nullptr;
    // The return value is the address of the caller's pointer and not the buffer. The caller owns
    // the buffer, and deleting it takes its 8 bytes off the total again.
    ASSERT_EQ(factory.CreateStatic(4, indices, &buffer), &buffer);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer->GetBuffer()->Data(), indices, 8), 0);
    EXPECT_EQ(g_IndexBufferTotal, total + 8);
    int start = 0;
    EXPECT_EQ(buffer->Lock(1, start), nullptr);  // full
    delete buffer;
    EXPECT_EQ(g_IndexBufferTotal, total);
    {
        // The second argument is the indices a buffer holds, not the number of buffers: 1024
        // buffers of 1536 indices at 2 bytes add 3145728 bytes. The block ends the pool's life so
        // the total can be checked afterwards.
        StaticIndexBufferPool pool(&engine.Device(), 1536);
        EXPECT_EQ(pool.Size(), 1024u);
        EXPECT_EQ(pool.GetFreeCount(), 1024);
        EXPECT_EQ(g_IndexBufferTotal, total + 1024u * 1536 * 2);
    }
    EXPECT_EQ(g_IndexBufferTotal, total);
}

TEST(RenderResourcePools, RenderTargetsAreAllOrNothing) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    // The third of five textures fails. The two already made are not offered, so a pool has either
    // its full count or none.
    engine.device->textureResults = {gfx::result::Ok, gfx::result::Ok, gfx::result::OutOfVideoMemory};
    RenderTargetPool broken(&engine.Device(), engine.device, 5, 64, 64);
    EXPECT_EQ(broken.GetFreeCount(), 0);
    EXPECT_EQ(broken.Take(), nullptr);
    RenderTargetPool pool(&engine.Device(), engine.device, 2, 64, 64);
    gfx::Texture* first = pool.Take();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Usage(), gfx::usage::RenderTarget);
    gfx::Texture* second = pool.Take();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool.Take(), nullptr);
    pool.Return(first);
    EXPECT_EQ(pool.Take(), first);
    pool.Return(first);
    pool.Return(second);
}

TEST(Quaternion, MultiplyVector) {
    gfx::Quaternion q(0, 0, 0, 1);
    // The quaternion is replaced by its product with the vector taken as (v, 0). The identity
    // therefore yields the vector itself with w at 0.
    q.MultiplyVector({1, 2, 3});
    EXPECT_FLOAT_EQ(q.x, 1);
    EXPECT_FLOAT_EQ(q.y, 2);
    EXPECT_FLOAT_EQ(q.z, 3);
    EXPECT_FLOAT_EQ(q.w, 0);
    gfx::Quaternion r(1, 0, 0, 0);
    r.MultiplyVector({0, 1, 0});  // i x j = k
    // The quaternion is the left factor; with the factors swapped z would be -1.
    EXPECT_FLOAT_EQ(r.z, 1);
    EXPECT_FLOAT_EQ(r.w, 0);
}

}  // namespace
