#include "support/EngineTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A namespace of the file's own, so that its using-directive stays out of the other tests of its batch.
namespace nuvor_camera_tests {

using namespace gfx;

void ExpectVec(const Vector3& v, float x, float y, float z, float tol = 1e-4f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

class CameraFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Start());
        cam = &engine.Camera();
        cam->SetProjection(1.0f, 800, 600, 1.0f, 1000.0f);
    }
    kit::RecordingEngine engine;
    NuvorCamera* cam = nullptr;
};

TEST_F(CameraFixture, LookAtChoosesTheUpVectorAndSetsTheView) {
    cam->SetLookAt(0, 10, 0, 0, 0, 0);
    ExpectVec(cam->GetDirection(), 0, -1, 0);
    ExpectVec(cam->GetUp(), 0, 0, 1);
    cam->SetLookAt(0, 0, 0, 0, -0.989f, 0.1479f);
    ExpectVec(cam->GetUp(), 0, 1, 0);
    cam->SetLookAt(0, 0, -5, 0, 0, 0);
    Matrix4 view;
    ASSERT_EQ(engine.device->GetTransform(ts::View, view), result::InvalidCall);  // pure device
    EXPECT_EQ(cam->GetView()._43, 5.0f);
    // The sky view-projection drops the view's translation.
    Matrix4 expected = cam->GetView();
    expected._41 = expected._42 = expected._43 = 0;
    expected = expected * cam->GetSkyProjection();
    EXPECT_EQ(cam->GetSkyViewProjection(), expected);
    // Eye on the target: zero direction, up (0, 1, 0).
    cam->SetLookAt(1, 1, 1, 1, 1, 1);
    ExpectVec(cam->GetDirection(), 0, 0, 0);
    ExpectVec(cam->GetUp(), 0, 1, 0);
}

TEST_F(CameraFixture, ViewFromAngles) {
    cam->SetViewFromAngles({1, 2, 3}, {0, 0, 0});
    ExpectVec(cam->GetDirection(), 0, 0, 1);
    ExpectVec(cam->GetTarget(), 1, 2, 103);
    ExpectVec(cam->GetPosition(), 1, 2, 3);
    // Yaw a quarter turn: looking along +x.
    cam->SetViewFromAngles({0, 0, 0}, {0, float(M_PI / 2), 0});
    ExpectVec(cam->GetDirection(), 1, 0, 0);
    ExpectVec(TransformCoord({5, 0, 0}, cam->GetView()), 0, 0, 5);
}

TEST_F(CameraFixture, SaveAndRestoreView) {
    cam->SetLookAt(10, 20, 30, 0, 0, 0);
    cam->SaveView();
    cam->SetLookAt(0, 0, 0, 1, 0, 0);
    cam->RestoreView();
    ExpectVec(cam->GetPosition(), 10, 20, 30);
    ExpectVec(cam->GetTarget(), 0, 0, 0);
}

TEST_F(CameraFixture, PickRayThroughTheCentreIsTheViewDirection) {
    cam->SetLookAt(5, 6, 7, 6, 8, 10);
    Vector3 o, d;
    ASSERT_TRUE(cam->GetPickRayAt(400, 300, o, d));
    Vector3 expected = Vector3(1, 2, 3).Normalize();
    ExpectVec(d, expected.x, expected.y, expected.z);
    ExpectVec(o, 5, 6, 7, 1e-3f);
    // The top-left corner ray leans up and left of the view.
    cam->SetLookAt(0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(cam->GetPickRayAt(0, 0, o, d));
    EXPECT_LT(d.x, 0);
    EXPECT_GT(d.y, 0);
}

TEST_F(CameraFixture, ProjectToScreenAddsDepthToY) {
    cam->SetLookAt(0, 0, -10, 0, 0, 0);
    engine.device->SetViewport(Viewport{0, 0, 800, 600, 0, 1});
    Vector3 world = Unproject({100.6f, 200.3f, 0.9f}, Viewport{0, 0, 800, 600, 0, 1}, cam->GetProjection(),
                              cam->GetView(), Matrix4::Identity());
    int x = 0, y = 0;
    ASSERT_TRUE(cam->ProjectToScreen(world, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 201);
}

// A point far beyond the screen, or no number at all, has no pixel an int can hold: refused, the
// outputs left as they were.
TEST_F(CameraFixture, ProjectToScreenRefusesAPointWithNoPixel) {
    cam->SetLookAt(0, 0, -10, 0, 0, 0);
    engine.device->SetViewport(Viewport{0, 0, 800, 600, 0, 1});
    const float nan = std::nanf("");
    for (const Vector3& point : {Vector3(1e30f, 0, 0), Vector3(0, -1e30f, 0), Vector3(nan, 0, 0)}) {
        int x = 7, y = 9;
        EXPECT_FALSE(cam->ProjectToScreen(point, x, y)) << point.x << " " << point.y << " " << point.z;
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 9);
    }
}

TEST_F(CameraFixture, SetProjectionRebuildsTheFrustumAndSetsTheDevice) {
    cam->SetLookAt(0, 0, 0, 0, 0, 1);
    cam->SetProjection(float(M_PI / 2), 600, 600, 1.0f, 100.0f);
    EXPECT_FLOAT_EQ(cam->GetProjection()._11, 1.0f);
    EXPECT_EQ(cam->GetFrustum()->TestSphere(6, {0, 0, 50}, 1), 1);
    int plane = -1;
    EXPECT_EQ(cam->GetFrustum()->TestSphere(6, {0, 0, 150}, 1, &plane), 2);
    EXPECT_EQ(plane, 5);  // far
    cam->SetFarPlane(200.0f);
    EXPECT_EQ(cam->GetFrustum()->TestSphere(6, {0, 0, 150}, 1), 1);
    EXPECT_EQ(cam->GetFar(), 200.0f);
    cam->SetViewportSize(1200, 600);
    EXPECT_FLOAT_EQ(cam->GetProjection()._11, 0.5f);
}

TEST(ObliqueProjection, ClipsAtTheGivenPlane) {
    Matrix4 view = LookAtLH({0, 5, -10}, {0, 5, 0}, {0, 1, 0});
    Matrix4 proj = PerspectiveFovLH(1.0f, 1.0f, 1.0f, 100.0f);
    Matrix4 out;
    MakeObliqueProjection(out, view, proj, Plane{0, 1, 0, 0});
    // Points on the plane y = 0 land on the near plane (depth 0) of the new projection.
    for (Vector3 p : {Vector3(0, 0, 10), Vector3(3, 0, 20)}) {
        Vector3 v = TransformCoord(p, view * out);
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    }
    // The two sides of the plane fall on the two sides of the new near plane.
    float above = TransformCoord({0, 3, 10}, view * out).z, below = TransformCoord({0, -3, 10}, view * out).z;
    EXPECT_LT(above * below, 0.0f);
    // A plane through the origin of clip space leaves the projection as it was.
    Matrix4 same;
    MakeObliqueProjection(same, Matrix4::Identity(), Matrix4::Identity(), Plane{0, 1, 0, 0});
    EXPECT_EQ(same, Matrix4::Identity());
}

TEST(NuvorLight, SlotsAreTakenAndStolen) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorLightList list(engine.root.get(), 4);
    Vector3 p{0, 0, 0}, d{0, -1, 0};
    NuvorLight a(0, -1, &list, 100, 255, 0, 0, p, -1, 0, 0, 0, 0.5f, d);
    NuvorLight b(0, -1, &list, 100, 0, 255, 0, p, -1, 0, 0, 0, 0.5f, d);
    NuvorLight c(0, -1, &list, 100, 0, 0, 255, p, -1, 0, 0, 0, 0.5f, d);
    NuvorLight e(0, -1, &list, 100, 0, 0, 255, p, -1, 0, 0, 0, 0.5f, d);
    EXPECT_EQ(a.AcquireSlot(), 1);
    EXPECT_EQ(a.AcquireSlot(), 0);  // already holds one
    EXPECT_EQ(b.AcquireSlot(), 2);
    EXPECT_EQ(list.FindFreeSlot(), 3);
    EXPECT_EQ(c.AcquireSlot(), 3);
    EXPECT_EQ(e.AcquireSlot(), 1);
    EXPECT_EQ(a.GetSlot(), -1);
    EXPECT_EQ(list.SlotAt(1), &e);
    EXPECT_EQ(list.FindFreeSlot(), 3);
    EXPECT_EQ(c.GetSlot(), -1);

    e.ApplyPoint();
    const Light& onDevice = engine.device->GetLight(1);
    EXPECT_EQ(onDevice.type, lighttype::Point);
    EXPECT_EQ(onDevice.attenuation1, 0.5f);
    EXPECT_EQ(onDevice.diffuse.b, 1.0f);
    EXPECT_EQ(onDevice.diffuse.a, 0.0f);
    EXPECT_TRUE(engine.device->IsLightEnabled(1));
    b.ApplySpot();
    EXPECT_EQ(engine.device->GetLight(2).type, lighttype::Spot);
    EXPECT_EQ(engine.device->GetLight(2).attenuation1, 0.0005f);
    EXPECT_EQ(engine.device->GetLight(2).falloff, 1.0f);
    // A light without a slot keeps its record off the device; slot 0 stays the sun.
    a.SetDirectional(0, 0, 5, 255, 255, 255);
    EXPECT_EQ(a.GetRecord().direction.z, 1.0f);
    EXPECT_EQ(engine.device->GetLight(0).type, lighttype::Directional);
    EXPECT_NE(engine.device->GetLight(0).direction.z, 1.0f);
}

TEST(NuvorLight, FadesOverItsLifetime) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorLightList list(engine.root.get(), 4);
    NuvorLight light(0, -1, &list, 100, 255, 255, 255, {0, 0, 0}, 2.0f, 10.0f, 0, 0, 0.5f, {0, -1, 0});
    light.ApplyPoint();
    EXPECT_TRUE(light.UpdateFade(11.0f));
    EXPECT_GE(light.GetSlot(), 1);
    EXPECT_FLOAT_EQ(light.GetRecord().attenuation1, 0.55f);
    EXPECT_TRUE(light.UpdateFade(12.0f));
    EXPECT_FLOAT_EQ(light.GetRecord().attenuation1, 0.605f);
    EXPECT_FLOAT_EQ(engine.device->GetLight(uint32_t(light.GetSlot())).attenuation1, 0.605f);
    EXPECT_FALSE(light.UpdateFade(12.01f));
    NuvorLight permanent(0, -1, &list, 100, 255, 255, 255, {0, 0, 0}, -1.0f, 0.0f, 0, 0, 0.5f, {0, -1, 0});
    EXPECT_TRUE(permanent.UpdateFade(1e6f));
    EXPECT_EQ(permanent.GetSlot(), -1);
}

}  // namespace nuvor_camera_tests
}  // namespace
