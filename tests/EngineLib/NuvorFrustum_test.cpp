/*
 * Checks the view frustum, the box, sphere and ray helpers and the light frustum against numbers
 * that can be worked out by hand, then drives the shadow map on a recording engine. The shadow map
 * cases share a fixture that starts the engine and borrows the map from its main render. A draw
 * there is a BeginUpdate that returned true followed by EndUpdate, while the light matrix is
 * computed by a call of its own.
 */
#include "EngineLib/Src/render/NuvorShadowMap.h"
#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace nuvor_frustum_tests {

using namespace gfx;

TEST(NuvorFrustum, SphereTouchingAPlaneIsInside) {
    NuvorFrustum f;
    f.planeCount = 6;
    // These planes read z + 100, so a sphere at z = 0 is far inside them and only plane 0, x >= 0,
    // can decide the result.
    for (int i = 0; i < 6; ++i) f.planes[i] = Plane{0, 0, 1, 100};
    f.planes[0] = Plane{1, 0, 0, 0};
    int index = -1;
    EXPECT_EQ(f.TestSphere(6, {-2, 0, 0}, 2, &index), 1);
    // When no plane rejects the sphere, the index receives the number of planes tested, 6, and not
    // -1.
    EXPECT_EQ(index, 6);
    EXPECT_EQ(f.TestSphere(6, {-2.001f, 0, 0}, 2, &index), 2);
    EXPECT_EQ(index, 0);
}

TEST(NuvorFrustum, RebuildFromACamera) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorCamera& cam = engine.Camera();
    cam.SetLookAt(0, 0, 0, 0, 0, 1);
    cam.SetProjection(float(M_PI / 2), 100, 100, 1.0f, 100.0f);
    const NuvorFrustum& f = *cam.GetFrustum();
    EXPECT_EQ(f.planeCount, 6);
    // A 90 degree field of view puts the side planes at 45 degrees, so both parts of a side normal
    // are sin 45 = sqrt(0.5).
    const float h = std::sqrt(0.5f);
    // Left plane x = -z, normal pointing in.
    EXPECT_NEAR(f.planes[0].a, h, 1e-4f);
    EXPECT_NEAR(f.planes[0].c, h, 1e-4f);
    EXPECT_NEAR(f.planes[0].d, 0, 1e-3f);
    EXPECT_NEAR(f.planes[4].c, 1, 1e-4f);   // near z = 1
    EXPECT_NEAR(f.planes[4].d, -1, 1e-3f);
    EXPECT_NEAR(f.planes[5].c, -1, 1e-4f);  // far z = 100
    EXPECT_NEAR(f.planes[5].d, 100, 1e-2f);
    // The centre lies at half the far distance, 100 / 2 = 50, and not midway between near and far,
    // which would be 50.5.
    EXPECT_NEAR(f.centre.z, 50, 1e-4f);
    EXPECT_EQ(f.halfFar, 50.0f);
    struct Case { Vector3 c; float r; int result, plane; };
    // Plane 0 gives a centre at x = -60, z = 50 the distance (-60 + 50) * 0.7071 = -7.07, beyond
    // radius 5, so it is outside. The last case gives (-52 + 50) * 0.7071 = -1.41, within radius
    // 2, so it still counts as inside.
    const Case cases[] = {{{0, 0, 50}, 1, 1, 6},  {{-60, 0, 50}, 5, 2, 0}, {{60, 0, 50}, 5, 2, 1},
                          {{0, 60, 50}, 5, 2, 2}, {{0, -60, 50}, 5, 2, 3}, {{0, 0, 0.5f}, 0.1f, 2, 4},
                          {{-52, 0, 50}, 2.0f, 1, 6}};
    for (const Case& c : cases) {
        int plane = -1;
        EXPECT_EQ(f.TestSphere(6, c.c, c.r, &plane), c.result) << c.c.x << "," << c.c.y << "," << c.c.z;
        EXPECT_EQ(plane, c.plane);
    }
    // Faces: the near face's first triangle is corners 0, 2, 3.
    EXPECT_NEAR(f.triangles[0][0].x, -1, 1e-4f);
    // At z = 1 the 45 degree half angle makes the near face reach from -1 to 1 on both axes.
    EXPECT_NEAR(f.triangles[0][0].y, -1, 1e-4f);
    EXPECT_NEAR(f.triangles[0][2].y, 1, 1e-4f);
}

TEST(ShadowGeometry, BoxesAndSpheres) {
    NuvorBox box{{-1, -2, -3}, {3, 2, 5}};
    NuvorSphere s = BoundingSphereFromBox(box);
    EXPECT_EQ(s.centre, Vector3(1, 0, 1));
    // The radius is half the box's diagonal: the half extents are 2, 2 and 4.
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(4.0f + 4.0f + 16.0f));
    NuvorBox same = TransformBox(box, Matrix4::Identity());
    EXPECT_EQ(same.min, box.min);
    EXPECT_EQ(same.max, box.max);
    // A quarter turn maps (x, y) to (-y, x), so the 2 x 1 footprint comes to span x from -1 to 0
    // and y from 0 to 2.
    NuvorBox turned = TransformBox(NuvorBox{{0, 0, 0}, {2, 1, 1}}, RotationZ(float(M_PI / 2)));
    EXPECT_NEAR(turned.min.x, -1, 1e-5f);
    EXPECT_NEAR(turned.max.y, 2, 1e-5f);
}

TEST(ShadowGeometry, RayHitClipCube) {
    float t = -1;
    // The cube spans -1 to 1 in x and y but 0 to 1 in z. A ray that starts inside reports the
    // distance to where it leaves.
    EXPECT_TRUE(RayHitClipCube(t, {0, 0, 0.5f}, {1, 0, 0}));
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_TRUE(RayHitClipCube(t, {0, 0, -2}, {0, 0, 1}));  // enters at z = 0
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_TRUE(RayHitClipCube(t, {0, -1, 0.5f}, {1, 0, 0}));  // on a face
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(RayHitClipCube(t, {0, 5, 0.5f}, {1, 0, 0}));
    // A miss still writes t, so callers must go by the return value and not by t.
    EXPECT_EQ(t, 0.01f);
}

TEST(ShadowGeometry, LightFrustumFits) {
    std::vector<NuvorBox> boxes{{{-1, -1, 9}, {1, 1, 11}}};
    LightFrustum f;
    f.FitToBoxes(boxes, Matrix4::Identity(), {0, 0, 0}, {0, 0, 2});
    EXPECT_EQ(f.direction, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(f.nearDistance, 9);
    EXPECT_FLOAT_EQ(f.farDistance, 11);
    // The nearest corners look widest from the light: half width 1 at distance 9, against 1 at 11
    // for the far face.
    EXPECT_FLOAT_EQ(f.halfHorizontalAngle, std::atan(1.0f / 9.0f));
    EXPECT_FLOAT_EQ(f.halfVerticalAngle, std::atan(1.0f / 9.0f));

    LightFrustum p;
    p.FitToPoints(std::vector<NuvorBox>{{{-1, -1, 0}, {1, 1, 1}}}, Matrix4::Identity(), {0, 0, -5});
    EXPECT_NEAR(p.direction.z, 1, 1e-2f);
    // Seen from z = -5 the box lies 5 to 6 units away; the limits leave the point fit a little
    // slack.
    EXPECT_GT(p.nearDistance, 4.9f);
    EXPECT_LT(p.farDistance, 6.1f);

    LightFrustum empty;
    empty.position = {1, 2, 3};
    empty.FitToPoints({}, Matrix4::Identity(), {1, 2, 3});
    EXPECT_EQ(empty.direction, Vector3(0, 0, -1));
    EXPECT_EQ(empty.view, Matrix4::Identity());
    EXPECT_EQ(empty.halfVerticalAngle, 0.0f);
}

class ShadowMapFixture : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null map.
        ASSERT_TRUE(engine.Start());
        map = engine.root->GetMainRender()->GetShadowMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->IsSupported());
    }
    kit::RecordingEngine engine;
    NuvorShadowMap* map = nullptr;
};

TEST_F(ShadowMapFixture, RedrawsOnlyAfterTheCameraMovedFarEnough) {
    NuvorCamera& cam = engine.Camera();
    cam.SetLookAt(0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(map->BeginUpdate());
    EXPECT_EQ(engine.device->GetRenderTarget()->Width(), 2048u);
    Viewport vp;
    engine.device->GetViewport(vp);
    EXPECT_EQ(vp.width, 2048u);
    map->EndUpdate();
    EXPECT_EQ(engine.device->GetRenderTarget(), nullptr);
    EXPECT_EQ(engine.device->draws.back().texture0, map->GetTexture());

    cam.SetLookAt(0, 0, 0, 1, 0, 0);  // turning in place
    EXPECT_FALSE(map->BeginUpdate());
    // The distance counts from the last drawn position. Had this refused call moved that position,
    // the next step of 0.1 would not redraw.
    cam.SetLookAt(999.9f, 0, 0, 1000, 0, 1);
    EXPECT_FALSE(map->BeginUpdate());
    cam.SetLookAt(1000, 0, 0, 1000, 0, 1);
    EXPECT_TRUE(map->BeginUpdate());
    map->EndUpdate();
    // The camera is 4000 units from the last draw here, so only the lost device, and then the
    // disabled map, can explain the refusals.
    cam.SetLookAt(5000, 0, 0, 5000, 0, 1);
    engine.Device().SetDeviceLost(true);
    EXPECT_FALSE(map->BeginUpdate());
    engine.Device().SetDeviceLost(false);
    map->SetEnabled(false);
    EXPECT_FALSE(map->BeginUpdate());
}

// Until the map is first drawn, what materials sample is one cleared texel, not the 2048 x 2048 targets.
TEST_F(ShadowMapFixture, SamplesABlankTexelUntilFirstDrawn) {
    Texture* blank = map->SampledTexture();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(map->GetTexture(), nullptr);
    EXPECT_EQ(map->GetHalfTexture(), nullptr);
    EXPECT_EQ(blank->Width(), 1u);
    EXPECT_EQ(blank->Height(), 1u);
    EXPECT_EQ(blank->LevelData(0), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(map->SampledHalfTexture(), blank);
    EXPECT_EQ(map->SampledTexture(), blank);  // made once

    engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(map->BeginUpdate());
    map->EndUpdate();
    ASSERT_NE(map->GetTexture(), nullptr);
    EXPECT_EQ(map->SampledTexture(), map->GetTexture());
    EXPECT_EQ(map->SampledHalfTexture(), map->GetHalfTexture());
}

TEST_F(ShadowMapFixture, OrthographicLightMatrixCoversTheRegion) {
    NuvorCamera& cam = engine.Camera();
    cam.SetProjection(0.7f, 1024, 768, 50, 8000);
    cam.SetLookAt(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(map->BeginUpdate());
    map->EndUpdate();
    engine.Device().SetSunLight(0, -1, 0, 1, 1, 1);  // straight down
    map->ComputeLightMatrix();
    const Matrix4& m = map->GetLightViewProjection();
    // The heading-space box's corners land inside the unit cube.
    const float hx = 1024.0f / 768.0f * 1.0471976f * 15000.0f, hy = 1.0471976f * 15000.0f;
    // The half extents come to about 20944 by 15708. The region reaches to 15000 although the
    // camera's own far plane is at 8000.
    NuvorBox region{{-hx, -hy, 50}, {hx, hy, 15000}};
    for (int k = 0; k < 8; ++k) {
        Vector3 p = TransformCoord(BoxCorner(region, k), m);
        EXPECT_LE(std::fabs(p.x), 1.0001f);
        EXPECT_LE(std::fabs(p.y), 1.0001f);
        EXPECT_GE(p.z, -1e-4f);
        EXPECT_LE(p.z, 1.0001f);
    }
}

TEST_F(ShadowMapFixture, PerspectivePathGivesAFiniteMatrix) {
    NuvorCamera& cam = engine.Camera();
    cam.SetLookAt(0, 100, 0, 0, 100, 1);
    map->SetPerspective(true);
    // The list includes a sun straight down and one level with the ground, directions where a
    // basis built from cross products could collapse into NaN.
    for (Vector3 sun : {Vector3(0, -1, 0.2f), Vector3(0, -1, -3), Vector3(0, -1, 0), Vector3(1, 0, 0)}) {
        engine.Device().SetSunLight(sun.x, sun.y, sun.z, 1, 1, 1);
        for (bool fit : {false, true}) {
            map->SetFitToBoxes(fit);
            map->boxes = {{{-100, 0, 100}, {100, 50, 300}}};
            map->ComputeLightMatrix();
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(map->GetLightViewProjection().m[r][c]));
        }
    }
    engine.Device().SetSunLight(0, 0, 1, 1, 1, 1);  // light behind the camera
    map->SetFitToBoxes(false);
    map->ComputeLightMatrix();
    EXPECT_TRUE(map->IsLightBehind());
    // The sun shines along the view direction here, and the light's near distance turns negative
    // to mark that case.
    EXPECT_LT(map->GetLightNear(), 0.0f);
}

}  // namespace nuvor_frustum_tests
}  // namespace
