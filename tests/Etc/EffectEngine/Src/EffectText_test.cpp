// The engine's text trimming and splitting, and Bezier curves.
#include "Etc/EffectEngine/Src/BezierCurve.h"
#include "Etc/EffectEngine/Src/EffectString.h"

#include <gtest/gtest.h>

namespace {

// The delimiters argument is a set of characters, not one separator string: with " \t" the text "1
// 2\t3" breaks at the space and at the tab. The words are copied out as std::string so that a
// whole vector can be compared at once.
std::vector<std::string> Words(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> out;
    for (const String& w : String(text).Split(delimiters)) out.push_back(w.Str());
    return out;
}

TEST(EffectString, TrimRemovesSpacesTabsAndCarriageReturnsOnly) {
    String a(" \t abc \r\n");
    a.Trim(true, true);
    EXPECT_EQ(a.Str(), "abc \r\n");  // the line feed ends the right-hand scan at once
    String b(" \t \r");
    b.Trim(true, true);
    EXPECT_EQ(b.Str(), "");
    String c("   ");
    // The first flag trims the left end and the second the right, as the two separate calls on "
    // x y  " below show. Inner spaces stay.
    c.Trim(false, true);
    EXPECT_EQ(c.Str(), "");
    String d("  x y  ");
    d.Trim(true, false);
    EXPECT_EQ(d.Str(), "x y  ");
    d.Trim(false, true);
    EXPECT_EQ(d.Str(), "x y");
}

TEST(EffectString, SplitSkipsRunsOfDelimitersAndNeverMakesAnEmptyWord) {
    EXPECT_EQ(Words(",,a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Words("plain", ","), (std::vector<std::string>{"plain"}));
    EXPECT_TRUE(Words("", ",").empty());
    EXPECT_TRUE(Words(",,,", ",").empty());
    EXPECT_EQ(Words("1 2\t3", " \t"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(BezierCurve, PointsDerivativesAndTheChordDeviation) {
    const gfx::Vector3 line[2] = {{0, 0, 0}, {2, 4, 0}};
    CBezierCurve straight(1, line);
    // A degree 1 curve is the segment itself, so a quarter of the way to (2, 4, 0) is (0.5, 1, 0).
    const gfx::Vector3 mid = straight.PointAt(0.25f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);
    EXPECT_NEAR(straight.DeviationFromLine(0.0f, 1.0f, nullptr, nullptr), 0.0f, 1e-5f);
    EXPECT_FALSE(straight.HasThirdDifferences());
    EXPECT_FLOAT_EQ(straight.ThirdDerivative(0.5f).Length(), 0.0f);

    const gfx::Vector3 arch[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    CBezierCurve cubic(3, arch);
    const gfx::Vector3 p = cubic.PointAt(0.5f);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8: x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 =
    // 0.75.
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.75f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    const gfx::Vector3 tangent = cubic.UnitTangent(0.5f);
    EXPECT_NEAR(tangent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(tangent.y, 0.0f, 1e-5f);
    EXPECT_NEAR(cubic.Binormal(0.5f).z, -1.0f, 1e-5f);  // bending down in the xy plane
    // The closed form agrees with numeric integration of |B - L|^2, over the whole and a part.
    for (const auto& range : {std::pair{0.0f, 1.0f}, std::pair{0.2f, 0.7f}}) {
        const float a = range.first, b = range.second;
        const gfx::Vector3 A = cubic.PointAt(a), E = cubic.PointAt(b);
        // The chord point is taken at the same fraction of the range as the curve point, so this
        // measures distance at equal parameter, not the shortest distance to the chord. The
        // integral runs over t and is not divided by the length of the range.
        const float numeric = RombergIntegral(a, b, [&](float t) {
            const gfx::Vector3 l = A + (E - A) * ((t - a) / (b - a));
            const gfx::Vector3 d = cubic.PointAt(t) - l;
            return gfx::Dot(d, d);
        });
        EXPECT_NEAR(cubic.DeviationFromLine(a, b, nullptr, nullptr), numeric, 1e-4f) << a << " " << b;
    }
    // The speed of this arch is 3 - 6t + 6t^2, which integrates to exactly 2 over 0..1.
    EXPECT_GT(cubic.TotalLength(), 1.9f);
    EXPECT_LT(cubic.TotalLength(), 2.1f);
}

}  // namespace
