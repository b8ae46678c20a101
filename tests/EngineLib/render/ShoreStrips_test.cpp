// The shore strips' segments, points, vertices and wave fades.
#include "EngineLib/Src/render/ShoreStrips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

constexpr float kCell = 64.0f;
constexpr float kLevel = 50.0f;

struct Ground {
    std::map<std::pair<int32_t, int32_t>, float> samples;  // (x, z) -> height; others take the default
    float fallback = 100.0f;
    float At(int32_t x, int32_t z) const {
        auto it = samples.find({x, z});
        return it == samples.end() ? fallback : it->second;
    }
};

ShoreStripBuilder::SampleAt Samples(const Ground& g) {
    return [&g](int32_t x, int32_t z) { return g.At(x, z); };
}
ShoreStripBuilder::HeightAt Heights(const Ground& g) {
    return [&g](float x, float z) { return g.At(int32_t(std::floor(x / kCell)), int32_t(std::floor(z / kCell))); };
}

TEST(ShoreStrips, OneCornerBelowGivesOneSegmentAndACornerOnTheLevelNone) {
    Ground g;
    g.samples[{0, 0}] = 0.0f;
    ShoreStripBuilder b;
    b.BuildSegments(0, 0, kCell, kLevel, Samples(g), Heights(g));
    EXPECT_EQ(b.Points().size(), 2u);
    EXPECT_EQ(b.Indices(), (std::vector<uint16_t>{0, 2, 3, 0, 3, 1}));
    // On the level alone: both crossings fall on the corner, no segment.
    Ground h;
    h.samples[{0, 0}] = kLevel;
    ShoreStripBuilder none;
    none.BuildSegments(0, 0, kCell, kLevel, Samples(h), Heights(h));
    EXPECT_TRUE(none.Indices().empty());
    // On the level beside a corner below: three crossings in that cell, none; the next cell's one.
    h.samples[{1, 0}] = 0.0f;
    ShoreStripBuilder three;
    three.BuildSegments(0, 0, kCell, kLevel, Samples(h), Heights(h));
    EXPECT_EQ(three.Indices().size(), 6u);
}

// Row z = 0 under water, the rest above: a straight shore at z = 32 across the leaf's 16 cells.
Ground StraightShore() {
    Ground g;
    for (int32_t x = 0; x <= 16; ++x) g.samples[{x, 0}] = 0.0f;
    for (int32_t x = -1; x <= 17; ++x) g.samples[{x, -1}] = 0.0f;
    return g;
}

TEST(ShoreStrips, SharedPointsAreLinkedTwiceAndAThirdSegmentIsSkipped) {
    const Ground g = StraightShore();
    ShoreStripBuilder b;
    b.BuildSegments(0, 0, kCell, kLevel, Samples(g), Heights(g));
    ASSERT_EQ(b.Points().size(), 17u);
    EXPECT_EQ(b.Indices().size(), 16u * 6u);
    EXPECT_EQ(b.Points().at({32, 64}).linkCount, 2);
    EXPECT_EQ(b.Points().at({32, 0}).linkCount, 1);
    EXPECT_EQ(b.VertexCount(), 34u);
    b.BuildSegments(0, 0, kCell, kLevel, Samples(g), Heights(g));  // every segment again
    EXPECT_EQ(b.Indices().size(), 16u * 6u);
    EXPECT_EQ(b.Points().at({32, 64}).linkCount, 2);
}

TEST(ShoreStrips, AnOpenLineRunsUAlongTheShoreInCells) {
    const Ground g = StraightShore();
    ShoreStripBuilder b;
    b.BuildSegments(0, 0, kCell, kLevel, Samples(g), Heights(g));
    ASSERT_TRUE(b.BuildVertices(700.0f, kCell));
    for (int32_t k : {0, 2, 4}) {
        const ShorePoint& p = b.Points().at({32, 64 * k});
        const ShoreVertex& inner = b.Vertices()[p.vertexIndex];
        const ShoreVertex& outer = b.Vertices()[p.vertexIndex + 1];
        EXPECT_FLOAT_EQ(inner.u, float(k));
        EXPECT_FLOAT_EQ(outer.u, float(k));
        EXPECT_EQ(inner.v, 0.0f);
        EXPECT_EQ(outer.v, 1.2f);
        // 80 inland of the crossing at z = 32 (the water lies toward -z), the strip 700 out.
        EXPECT_FLOAT_EQ(inner.z, 112.0f);
        EXPECT_FLOAT_EQ(outer.z, 112.0f - 700.0f);
        EXPECT_EQ(inner.y, kLevel);
    }
}

TEST(ShoreStrips, AnIslandIsAClosedLoopWithUZero) {
    Ground g;
    g.fallback = 0.0f;
    g.samples[{5, 5}] = 100.0f;
    ShoreStripBuilder b;
    b.BuildSegments(0, 0, kCell, kLevel, Samples(g), Heights(g));
    ASSERT_EQ(b.Points().size(), 4u);
    for (const auto& [key, p] : b.Points()) EXPECT_EQ(p.linkCount, 2);
    ASSERT_TRUE(b.BuildVertices(700.0f, kCell));
    for (const ShoreVertex& v : b.Vertices()) EXPECT_EQ(v.u, 0.0f);
    ShoreStripBuilder empty;
    EXPECT_FALSE(empty.BuildVertices(700.0f, kCell));  // fewer than 2 points
}

TEST(ShoreStrips, KeysKeepPointsFarApartDistinct) {
    // Cells of 4: crossings at (x 0, z 1) in leaf 0 and (x 513, z 0) in leaf 8, which one number
    // 513 z + x would have made the same point.
    Ground g;
    g.samples[{0, 0}] = 10.0f;
    g.samples[{128, 0}] = 10.0f;
    ShoreStripBuilder b;
    b.BuildSegments(0, 0, 4.0f, kLevel, Samples(g), [](float, float) { return 100.0f; });
    b.BuildSegments(8, 0, 4.0f, kLevel, Samples(g), [](float, float) { return 100.0f; });
    EXPECT_EQ(b.Points().size(), 4u);
    EXPECT_EQ(b.Indices().size(), 12u);
    EXPECT_EQ(b.Points().count({1, 0}), 1u);
    EXPECT_EQ(b.Points().count({0, 513}), 1u);
    EXPECT_EQ(b.Points().at({1, 0}).linkCount, 1);
}

TEST(ShoreStrips, FadesAndExemptLeaves) {
    EXPECT_FLOAT_EQ(ShoreStripBuilder::Fade(-0.3f, 1.0f), 0.7f * 0.5f);
    EXPECT_FLOAT_EQ(ShoreStripBuilder::Fade(-0.1f, -1.0f), 0.9f * 0.27f);
    EXPECT_FLOAT_EQ(ShoreStripBuilder::Fade(-0.02f, -1.0f), 0.98f * 0.5f);
    EXPECT_FLOAT_EQ(ShoreStripBuilder::Fade(-0.5f, -1.0f), 0.5f * 0.05f);
    Ground g;
    g.fallback = kLevel;
    EXPECT_TRUE(ShoreStripBuilder::IsLeafExempt(Samples(g), 2, 3, kLevel));
    g.samples[{2 * 16 + 15, 3 * 16 + 15}] = kLevel - 0.01f;
    EXPECT_FALSE(ShoreStripBuilder::IsLeafExempt(Samples(g), 2, 3, kLevel));
    EXPECT_TRUE(ShoreStripBuilder::IsLeafExempt(Samples(g), 2, 4, kLevel));
}

}  // namespace
