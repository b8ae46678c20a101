// The polygon shapes (cylinder, quad, ellipse, bolt), the shape data store, the render-record
// pools and the debug shapes.
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/DebugShapes.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectRenderPool.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Etc/EffectEngine/Src/PolyDataStore.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/TextureTransform.h"
#include "support/EffectFiles.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kEps = 1e-4f;

// Parameter blocks laid out from the byte tables, apart from the reader.
std::string CylinderBlock(float top, float bottom, float height, int32_t subdivision, int32_t mapping, float hTile,
                          float wTile, float y) {
    // The order of these calls is the layout itself: eight fields of four bytes, 32 bytes in all.
    // Swapping two floats would still compile and still be read, but into the wrong fields.
    return kit::LeBytes().F32(top).F32(bottom).F32(height).I32(subdivision).I32(mapping).F32(hTile).F32(wTile).F32(y).Str();
}
std::string QuadBlock(float width, float height, float spin, int32_t facing) {
    return kit::LeBytes().F32(width).F32(height).F32(spin).I32(facing).Str();
}
std::string EllipseBlock(int32_t rings, int32_t divisions, float x, float y, float z, int32_t type) {
    return kit::LeBytes().I32(rings).I32(divisions).F32(x).F32(y).F32(z).I32(type).Str();
}
SEP_DATA_Cylinder Cylinder(const std::string& block) {
    SEP_DATA_Cylinder c;
    c.Read(reinterpret_cast<const uint8_t*>(block.data()));
    return c;
}

struct ShapeFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        SetEffectEngineHost(engine.root.get(), nullptr);
    }
    void TearDown() override { SetEffectEngineHost(nullptr, nullptr); }

    // A template of one shape of the kind with the block as its extra data, running 10 s.
    CEffectTemplate& Template(const std::string& kind, const std::string& block) {
        auto effect = std::make_unique<CEffectTemplate>();
        auto* def = new CPolygonElementDef();
        def->kindName = kind;
        def->blendKind = 2;
        auto data = std::make_unique<uint8_t[]>(block.size());
        // The definition gets its own copy of the bytes, because the string passed in is often a
        // temporary.
        std::memcpy(data.get(), block.data(), block.size());
        def->SetExtraData(std::move(data), uint32_t(block.size()));
        def->AddKey(1)->duration = 10.0f;
        effect->AddPolygonDef(def);
        effect->Prepare();
        templates.push_back(std::move(effect));
        // The reference stays good when the vector grows: the unique_ptr may move, but the
        // template stays where it is on the heap.
        return *templates.back();
    }
    // The instance stays in the fixture and the caller gets a borrowed pointer, which dies with
    // instances.clear() or with the fixture. The clock moves by the same 0.1 s that Update is
    // given, so the returned shape has already run one step.
    CPolygonShape* Start(CEffectTemplate& effect) {
        instances.emplace_back(effect.CreateInstance());
        CPolygonShape* shape = instances.back()->shapes[0].get();
        clock.Advance(0.1);
        shape->Update(0.1f, 1.0f);
        return shape;
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    kit::EffectClock clock;
    // Members are destroyed in reverse order: instances first, then their templates, then the
    // store with the shared records, and the engine later still. A shape lowers its record's use
    // count when it goes, so the instances must not outlive the store.
    PolyDataStore store;
    std::vector<std::unique_ptr<CEffectTemplate>> templates;
    std::vector<std::unique_ptr<CEffectInstance>> instances;
};

TEST(EffectRenderPools, TakeFromTheTopGiveBackAndRunDry) {
    EffectRenderUnitPool pool;
    EXPECT_EQ(pool.Take(), 4999);
    EXPECT_EQ(pool.Take(), 4998);
    ASSERT_NE(pool.Get(4998), nullptr);
    pool.GiveBack(4998);
    EXPECT_EQ(pool.Get(4998), nullptr);
    // 5000 units less two taken plus one given back leaves 4999, so that many further takes empty
    // the pool. The last of them must still yield a valid index; the one after it gets -1.
    EXPECT_EQ(pool.GetFreeCount(), 4999);
    int last = 0;
    for (int i = 0; i < 4999; ++i) last = pool.Take();
    EXPECT_GE(last, 0);
    EXPECT_EQ(pool.Take(), -1);
    EXPECT_EQ(pool.GetFreeCount(), 0);
}

// Pooled cylinders are matched loosely. Blocks a and b share a subdivision of 8 and have the wider
// ring on top (3 over 1, 5 over 2), so b gets a's record although radii, height and y differ. The
// third has the wider ring at the bottom (1 over 3) and takes a record of its own.
TEST(PolyDataStore, PooledCylindersShareUnlessTheirWiderRingDiffers) {
    kit::EffectClock clock;
    PolyDataStore store;
    const SEP_DATA_Cylinder a = Cylinder(CylinderBlock(3, 1, 4, 8, 0, 1, 1, 0));
    const SEP_DATA_Cylinder b = Cylinder(CylinderBlock(5, 2, 9, 8, 0, 1, 1, 7));
    const SEP_DATA_Cylinder below = Cylinder(CylinderBlock(1, 3, 4, 8, 0, 1, 1, 0));
    PolyDataRecord* first = store.AcquirePooledCylinder(a, {1, 2}, 0);
    EXPECT_EQ(store.AcquirePooledCylinder(b, {}, 0), first);
    PolyDataRecord* other = store.AcquirePooledCylinder(below, {3}, 0);
    EXPECT_NE(other, first);
    std::vector<int> shared;
    store.ShareEntries(first, shared);
    EXPECT_EQ(shared, (std::vector<int>{1, 2}));
    // Two acquires make two uses; reading the entries out through ShareEntries adds none.
    EXPECT_EQ(first->useCount, 2);
    // The buffered form compares every field.
    EXPECT_EQ(store.FindCylinder(b), nullptr);
    int cylinders = 0, quads = 0, ellipses = 0;
    store.GetShapeDataCounts(cylinders, quads, ellipses);
    EXPECT_EQ(cylinders, 2);
}

TEST(PolyDataStore, UnusedRecordsGoTenSecondsAfterTheirLastUseAndTheirEntriesGoBack) {
    kit::EffectClock clock;
    clock.SetSeconds(5.0);
    PolyDataStore store;
    const int entry = RenderUnitPool().Take();
    // Read after the take, so the entry coming back shows as exactly one more. The pool is shared,
    // which is why a difference is checked and not a fixed count.
    const int freeBefore = RenderUnitPool().GetFreeCount();
    PolyDataRecord* record = store.AcquirePooledQuad(SEP_DATA_Quad{2, 2, 0, 0}, {entry}, 0);
    ASSERT_NE(record, nullptr);
    // Clearing the count by hand takes the place of a shape letting go. The last use stays at the
    // acquire, 5 s, so the record goes once the clock is past 15 s: 15.0 keeps it, 15.01 drops it.
    record->useCount = 0;
    clock.SetSeconds(15.0);
    store.Purge();
    EXPECT_EQ(store.GetRecordCount(), 1u);  // not before t + 10
    clock.SetSeconds(15.01);
    store.Purge();
    EXPECT_EQ(store.GetRecordCount(), 0u);
    EXPECT_EQ(RenderUnitPool().Get(entry), nullptr);
    EXPECT_EQ(RenderUnitPool().GetFreeCount(), freeBefore + 1);
}

TEST(PolyDataStore, IdsWrapAfterFiftyThousandAndSkipThoseInUse) {
    kit::EffectClock clock;
    PolyDataStore store;
    auto quad = [&](float w) { return store.AcquireQuad(SEP_DATA_Quad{w, 1, 0, 0}, nullptr, nullptr, 0, 0, 0); };
    PolyDataRecord* first = quad(1);
    const int firstId = store.FindId(first);
    PolyDataRecord* second = quad(2);
    const int secondId = store.FindId(second);
    EXPECT_EQ(secondId, (firstId + 1) % PolyDataStore::kIdRange);
    auto drop = [&](PolyDataRecord* record) {
        record->useCount = 0;
        // Eleven seconds exceed the keep time of ten, and the purge spares the second quad because
        // it still counts a use.
        clock.Advance(11.0);
        store.Purge();
    };
    drop(first);
    // The loop makes 49998 quads of widths 3 to 50000, one at a time, which together with the
    // first two uses up all 50000 ids. No width here or below equals 2, so none can match the quad
    // that is still live.
    for (int i = 2; i < PolyDataStore::kIdRange; ++i) drop(quad(float(i + 1)));
    // The 50,001st id is the first again (free now); the next one skips the second, still in use.
    EXPECT_EQ(store.FindId(quad(-1)), firstId);
    EXPECT_EQ(store.FindId(quad(-2)), (secondId + 1) % PolyDataStore::kIdRange);
}

TEST(PolygonShapes, CylinderVerticesAndTheirMapping) {
    // Three sides of two triangles give 18 vertices. Vertex 0 is on the bottom ring, radius 2, one
    // side along at 120 degrees, about (-1, -1, 1.73). Vertex 1 is on the top ring, radius 1, at
    // angle 0 and y = -1 + 4 = 3.
    const std::vector<ShapeVertex> v = CCylinderShape::MakeVertices(Cylinder(CylinderBlock(1, 2, 4, 3, 0, 0, 0, -1)));
    ASSERT_EQ(v.size(), 18u);
    EXPECT_NEAR(v[0].position.x, std::cos(2.0943951f) * 2, kEps);
    EXPECT_NEAR(v[0].position.y, -1, kEps);
    EXPECT_NEAR(v[0].position.z, std::sin(2.0943951f) * 2, kEps);
    EXPECT_NEAR(v[1].position.x, 1, kEps);
    EXPECT_NEAR(v[1].position.y, 3, kEps);
    EXPECT_NEAR(v[1].position.z, 0, kEps);
    // Mapping 0 with no tiling wraps once around: u runs 0 .. 1.
    EXPECT_NEAR(v[1].u, 0, kEps);
    EXPECT_NEAR(v[17].u, 1, kEps);
    EXPECT_TRUE(CCylinderShape::MakeVertices(Cylinder(CylinderBlock(1, 2, 4, 2, 0, 0, 0, 0))).empty());
    // Radial mapping: the smaller ring on a circle of 0.25 around the centre.
    const std::vector<ShapeVertex> radial = CCylinderShape::MakeVertices(Cylinder(CylinderBlock(0.5f, 1, 1, 6, 2, 0, 0, 0)));
    for (const ShapeVertex& p : radial) {
        // The rings lie at y = 0 and y = 1, so comparing with 0.5 tells them apart: the top one,
        // radius 0.5, is the smaller.
        const float r = std::hypot(p.u - 0.5f, p.v - 0.5f);
        EXPECT_NEAR(r, p.position.y > 0.5f ? 0.25f : 0.5f, kEps);
    }
}

TEST(PolygonShapes, QuadCornersAndEllipseCounts) {
    const std::vector<ShapeVertex> quad = CQuadShape::MakeVertices(SEP_DATA_Quad{10, 4, 0, 0});
    ASSERT_EQ(quad.size(), 6u);
    // Corners lie at half the size on either side of the origin, flat in the y = 0 plane, and
    // texture v is 1 along the negative z edge.
    for (const ShapeVertex& p : quad) {
        EXPECT_FLOAT_EQ(std::fabs(p.position.x), 5);
        EXPECT_FLOAT_EQ(std::fabs(p.position.z), 2);
        EXPECT_FLOAT_EQ(p.position.y, 0);
        if (p.position.z < 0) EXPECT_FLOAT_EQ(p.v, 1);
    }
    std::vector<ShapeVertex> ellipse;
    // The count is 6 x rings x divisions: 3 rings of 8 are two caps of 8 triangles and two bands
    // of 16, 48 triangles or 144 vertices. The same vector is passed again below and then holds
    // 30, so a call replaces its contents.
    ASSERT_TRUE(CEllipseShape::MakeVertices(SEP_DATA_Ellipse{3, 8, 1, 2, 1, 0}, ellipse));
    EXPECT_EQ(ellipse.size(), 144u);
    // The first band starts on ring 1; its second vertex lies on ring 2, the equator.
    EXPECT_NEAR(ellipse[1].position.y, 0, kEps);
    ASSERT_TRUE(CEllipseShape::MakeVertices(SEP_DATA_Ellipse{1, 5, 1, 1, 1, 0}, ellipse));
    EXPECT_EQ(ellipse.size(), 30u);  // caps only
    // Type 1 keeps the half with z at or above zero. Among the refused shapes that follow, 100 by
    // 200 would need 120000 vertices, and -1 by -1 has a product of 1, so a check on the product
    // alone would let it through.
    ASSERT_TRUE(CEllipseShape::MakeVertices(SEP_DATA_Ellipse{2, 8, 1, 1, 1, 1}, ellipse));
    for (const ShapeVertex& p : ellipse) EXPECT_GE(p.position.z, -kEps);
    // No vertices, or more than 16-bit indices reach, or a count that wraps: nothing is made.
    for (SEP_DATA_Ellipse bad : {SEP_DATA_Ellipse{0, 8, 1, 1, 1, 0}, SEP_DATA_Ellipse{3, 0, 1, 1, 1, 0},
                                 SEP_DATA_Ellipse{100, 200, 1, 1, 1, 0}, SEP_DATA_Ellipse{-1, -1, 1, 1, 1, 0}})
        EXPECT_FALSE(CEllipseShape::MakeVertices(bad, ellipse));
}

TEST(PolygonShapes, ColourPackingAndGridFrames) {
    EffectColor colour;
    // Channels are held to 0..255 and packed as alpha, red, green, blue: -20 becomes 00, 10 is 0A
    // and both 300s are FF.
    colour.Set(-20, 10, 300, 300);
    EXPECT_EQ(CPolygonShape::PackColour(colour), 0xFF000AFFu);
    gfx::Matrix4 cell;
    // 1.35 s at 0.1 s a frame is frame 13, which wraps in the 8 cells of a 4 by 2 grid to 5:
    // column 1, row 1, hence the offsets 1/4 and 1/2. A single cell or a frame time of 0 yields no
    // matrix and returns false.
    ASSERT_TRUE(CPolygonShape::GridFrameMatrix(4, 2, 0.1f, 1.35f, cell));
    EXPECT_FLOAT_EQ(cell._11, 0.25f);
    EXPECT_FLOAT_EQ(cell._22, 0.5f);
    EXPECT_FLOAT_EQ(cell._31, 0.25f);  // frame 5
    EXPECT_FLOAT_EQ(cell._32, 0.5f);
    EXPECT_FALSE(CPolygonShape::GridFrameMatrix(1, 1, 0.1f, 1.0f, cell));
    EXPECT_FALSE(CPolygonShape::GridFrameMatrix(4, 2, 0.0f, 1.0f, cell));
}

TEST_F(ShapeFixture, EqualCylindersShareOneBufferPairAndDrawWithTheirStates) {
    const std::string block = CylinderBlock(1, 2, 4, 3, 0, 0, 0, -1);
    CPolygonShape* a = Start(Template("SEP_Cylinder", block));
    ASSERT_NE(a->GetVertexBuffer(), nullptr);
    EXPECT_EQ(a->GetVertexCount(), 18u);
    EXPECT_EQ(a->GetPrimitiveCount(), 6u);
    EXPECT_EQ(a->GetVertexBuffer()->Length(), 18u * 24u);
    const size_t created = std::count(engine.device->calls.begin(), engine.device->calls.end(), "CreateVertexBuffer");
    CPolygonShape* b = Start(Template("SEP_Cylinder", block));
    EXPECT_EQ(b->GetVertexBuffer(), a->GetVertexBuffer());
    EXPECT_EQ(std::count(engine.device->calls.begin(), engine.device->calls.end(), "CreateVertexBuffer"), long(created));
    EXPECT_EQ(a->GetRecord()->useCount, 2);

    a->PrepareDraw();
    const uint32_t factor = a->GetTextureFactor();
    auto& device = *engine.root->GetDevice()->GetD3DDevice();
    // Both states are first set to values the draw has to change, so the checks after it can tell
    // a restored state from one that was never touched.
    device.SetRenderState(gfx::rs::AlphaBlendEnable, 0);
    device.SetRenderState(gfx::rs::TextureFactor, 0x12345678u);
    const size_t draws = engine.device->draws.size();
    a->Draw();
    ASSERT_EQ(engine.device->draws.size(), draws + 1);
    const auto& draw = engine.device->draws.back();
    EXPECT_EQ(draw.primitiveCount, 6u);
    EXPECT_EQ(draw.format, ShapeVertex::kFormat);
    EXPECT_EQ(draw.rs[gfx::rs::AlphaBlendEnable], 1u);
    EXPECT_EQ(draw.rs[gfx::rs::TextureFactor], factor);
    EXPECT_EQ(draw.rs[gfx::rs::ZWriteEnable], 0u);
    EXPECT_EQ(draw.rs[gfx::rs::CullMode], gfx::cull::None);
    // Both factors at One add the shape to what is already drawn; they come from the blendKind of
    // 2 set in Template.
    EXPECT_EQ(draw.rs[gfx::rs::SrcBlend], gfx::blend::One);
    EXPECT_EQ(draw.rs[gfx::rs::DestBlend], gfx::blend::One);
    EXPECT_EQ(draw.colorOp0, gfx::tss::OpModulate);
    EXPECT_EQ(draw.minFilter0, gfx::samp::FilterLinear);
    EXPECT_EQ(draw.addressU0, gfx::samp::AddressWrap);
    // Restored afterwards; the world is the identity until the next preparation.
    EXPECT_EQ(device.GetRenderState(gfx::rs::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.GetRenderState(gfx::rs::TextureFactor), 0x12345678u);
    EXPECT_EQ(device.GetRenderState(gfx::rs::CullMode), gfx::cull::CCW);
    EXPECT_EQ(device.GetRenderState(gfx::rs::ZWriteEnable), 1u);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::tss::TextureTransformFlags), gfx::tss::TtffDisable);
    EXPECT_TRUE(a->GetWorld() == gfx::Matrix4::Identity());

    // The record outlives its shapes by the keep time.
    PolyDataRecord* record = a->GetRecord();
    instances.clear();
    EXPECT_EQ(record->useCount, 0);
    clock.Advance(10.5);
    store.Purge();
    EXPECT_EQ(store.GetRecordCount(), 0u);
}

TEST_F(ShapeFixture, AStoppedShapeEndsAfterItsLastEndKey) {
    CEffectTemplate& effect = Template("SEP_Quad", QuadBlock(10, 4, 0, 1));
    // Key 2 is the end key, which Finish moves the shape to without waiting out the 10 s of key 1.
    effect.polygonDefs[0]->AddKey(2)->duration = 0.5f;
    CPolygonShape* shape = Start(effect);
    shape->Finish();
    EXPECT_TRUE(shape->Update(0.1f, 1.0f));  // the end key runs
    // An end key of 0.5 s lasts about five steps of 0.1 s. The limit of 20 turns a shape that
    // never ends into a failed check instead of an endless loop, and the lower limit of 3 catches
    // one that ends too early.
    int steps = 0;
    while (steps < 20 && shape->Update(0.1f, 1.0f)) ++steps;
    EXPECT_LT(steps, 20) << "the shape held on its last end key";
    EXPECT_GE(steps, 3);
}

TEST_F(ShapeFixture, ParameterBlocksAreCutOrPaddedAndBadCountsEndTheShape) {
    // The filler byte is not zero, so the zero found at offset 16 proves that the excess was
    // dropped.
    std::string longBlock = QuadBlock(10, 4, 0.5f, 7) + std::string(40, '\x7f');
    CPolygonShape* quad = Start(Template("SEP_Quad", longBlock));
    auto* q = static_cast<CQuadShape*>(quad);
    EXPECT_FLOAT_EQ(q->GetData().Width, 10);
    EXPECT_EQ(q->GetData().FacingType, 7);
    EXPECT_EQ(quad->GetParamBlock()[16], 0);  // nothing past the quad's 16 bytes
    EXPECT_FLOAT_EQ(quad->GetReferencePoint(2).x, 5);
    EXPECT_FLOAT_EQ(quad->GetReferencePoint(2).z, 2);

    // Eight bytes hold just the two radii; the rest is read as zero, subdivision included. A
    // cylinder with nothing to draw keeps running without an error, whereas an ellipse without
    // vertices is ended by one.
    CPolygonShape* shortCylinder = Start(Template("SEP_Cylinder", kit::LeBytes().F32(1).F32(2).Str()));
    EXPECT_FLOAT_EQ(static_cast<CCylinderShape*>(shortCylinder)->GetData().BottomRadius, 2);
    EXPECT_EQ(shortCylinder->GetVertexBuffer(), nullptr);  // subdivision 0 builds nothing
    EXPECT_FALSE(shortCylinder->HasError());
    EXPECT_TRUE(shortCylinder->Update(0.1f, 1.0f));

    for (const std::string& bad : {EllipseBlock(0, 8, 1, 1, 1, 0), EllipseBlock(400, 400, 1, 1, 1, 0)}) {
        CPolygonShape* ellipse = Start(Template("SEP_Ellipse", bad));
        EXPECT_TRUE(ellipse->HasError());
        EXPECT_EQ(ellipse->GetVertexBuffer(), nullptr);
        EXPECT_FALSE(ellipse->Update(0.1f, 1.0f));
    }
    CPolygonShape* huge = Start(Template("SEP_Cylinder", CylinderBlock(1, 1, 1, 20000, 0, 0, 0, 0)));
    EXPECT_TRUE(huge->HasError());
}

TEST_F(ShapeFixture, PolygonListFormPlacesPooledRecordsAndSubmitsThem) {
    auto& queued = NuvorParticleRender::Shared();
    queued.Clear();
    CPolygonShape* cylinder = Start(Template("SEP_Cylinder", CylinderBlock(2, 2, 3, 4, 0, 0, 0, 1)));
    const int freeBefore = RenderUnitPool().GetFreeCount();
    // Four sides make four quads, each with a unit from the pool. The count before is read after
    // Start, so this call alone is measured.
    cylinder->BuildPolygonsFromDefinition();
    EXPECT_EQ(cylinder->GetQuadIndexes().size(), 4u);
    EXPECT_EQ(RenderUnitPool().GetFreeCount(), freeBefore - 4);
    cylinder->SubmitPolygons();
    ASSERT_EQ(queued.GetQueued().size(), 4u);
    for (const auto& corner : queued.GetQueued()[0].corners) {
        EXPECT_NEAR(std::hypot(corner.position.x, corner.position.z), 2.0f, kEps);
        EXPECT_TRUE(std::fabs(corner.position.y - 1) < kEps || std::fabs(corner.position.y - 4) < kEps);
    }
    queued.Clear();
    CPolygonShape* ellipse = Start(Template("SEP_Ellipse", EllipseBlock(3, 8, 1, 1, 1, 0)));
    ellipse->BuildPolygonsFromDefinition();
    // Two caps of 8 and two bands of 16 triangles.
    EXPECT_EQ(ellipse->GetTriangleIndexes().size(), 48u);
    ellipse->SubmitPolygons();
    EXPECT_EQ(queued.GetQueued().size(), 48u);
    queued.Clear();
}

TEST_F(ShapeFixture, BoltPointsShortenClampAndFollowTheEnds) {
    kit::LeBytes block;
    block.F32(0).F32(0).F32(0).F32(0).F32(100).F32(0);  // start, end
    // The three counts at the end are branches, segments and segments per branch. No branches and
    // one segment give two points, the ends themselves.
    block.F32(5).F32(0).F32(2).F32(0).U32(0).U32(1).U32(1);
    auto* bolt = static_cast<CBoltShape*>(Start(Template("SEP_Bolt", block)));
    bolt->SetShapeData(reinterpret_cast<const uint8_t*>(block.Str().data()), uint32_t(block.Str().size()));
    bolt->BuildPolygons();
    ASSERT_EQ(bolt->GetPoints().size(), 2u);
    EXPECT_NEAR(bolt->GetPoints()[1].y, 100, kEps);

    kit::LeBytes shorten;
    shorten.Zeros(24).F32(0).F32(20).F32(1).F32(0).U32(0).U32(1).U32(12);
    bolt->SetShapeData(reinterpret_cast<const uint8_t*>(shorten.Str().data()), uint32_t(shorten.Str().size()));
    // The ends are passed in here, not taken from the block, whose first 24 bytes are zero. This
    // block pulls the far end in from x = 10 to 6; the next one leaves it at 10.
    bolt->BuildBoltPoints({0, 0, 0}, {10, 0, 0});
    EXPECT_NEAR(bolt->GetPoints()[1].x, 6, kEps);
    // Writes append, so without a new builder the second block would follow the first one's bytes.
    shorten = kit::LeBytes();
    shorten.Zeros(24).F32(0).F32(12).F32(1).F32(0).U32(2).U32(0).U32(12);
    bolt->SetShapeData(reinterpret_cast<const uint8_t*>(shorten.Str().data()), uint32_t(shorten.Str().size()));
    bolt->BuildBoltPoints({0, 0, 0}, {10, 0, 0});
    EXPECT_NEAR(bolt->GetPoints()[1].x, 10, kEps);
    EXPECT_EQ(bolt->GetData().SegmentCount, 1u);
    EXPECT_EQ(bolt->GetData().BranchSegmentCount, 10u);
    // Counts are clamped: 0 segments become 1, and 12 per branch become 10. The main line then has
    // 2 points and both branches 11 each, 24 in all, which are queued as 1 + 2 x 10 = 21 polygons.
    EXPECT_EQ(bolt->GetPoints().size(), 2u + 2u * 11u);
    EXPECT_EQ(bolt->GetPoints().size(), bolt->CompletePointCount());

    auto& queued = NuvorParticleRender::Shared();
    queued.Clear();
    bolt->SubmitPolygons();
    EXPECT_EQ(queued.GetQueued().size(), 1u + 2u * 10u);
    queued.Clear();
    // In the effect lists' passes the bolt draws nothing.
    const size_t draws = engine.device->draws.size();
    bolt->PrepareDraw();
    bolt->Draw();
    EXPECT_EQ(engine.device->draws.size(), draws);
}

TEST_F(ShapeFixture, DebugShapesAndTheBillboardQuad) {
    MakeCircle(0, 4, 0xFFFFFFFFu, 2.0f);
    // Four points are a quarter turn apart, going from +x towards +z. The second call returns 13,
    // the last index of its circle: 10 + 4 - 1.
    EXPECT_NEAR(DebugShapeEntries()[1].position.z, 2.0f, kEps);
    EXPECT_NEAR(DebugShapeEntries()[2].position.x, -2.0f, kEps);
    EXPECT_EQ(MakeCircle(10, 4, 0, 1.0f), 13);

    DrawDebugBox({10, 0, 0}, {2, 2, 2}, {0, 0, 0}, 0xFF808080u);
    // Sizes are full extents, so a box of size 2 centred on x = 10 spans 9 to 11.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 8; ++i) {
        low = std::min(low, DebugShapeEntries()[i].position.x);
        high = std::max(high, DebugShapeEntries()[i].position.x);
    }
    EXPECT_FLOAT_EQ(low, 9.0f);
    EXPECT_FLOAT_EQ(high, 11.0f);

    auto& queued = NuvorParticleRender::Shared();
    queued.Clear();
    ASSERT_TRUE(DrawBillboardQuad({0, 0, 0}, 100.0f, {1, 2}, 128));
    ASSERT_EQ(queued.GetQueued().size(), 1u);
    const NuvorParticleQuad& quad = queued.GetQueued()[0];
    EXPECT_EQ(quad.kind, NuvorParticleQuad::kUpright);
    // The quad stands on the given point: 100 tall from y = 0 puts its centre at 50. Alpha 128
    // becomes the 0x80 of a white colour.
    EXPECT_FLOAT_EQ(quad.centre.y, 50.0f);
    for (const auto& corner : quad.corners) {
        const float y = corner.position.y + corner.offsetY;  // stood up along the world's y
        EXPECT_TRUE(y == 0.0f || y == 100.0f);
        EXPECT_EQ(corner.colour, 0x80FFFFFFu);
    }
    queued.Clear();
}

}  // namespace
