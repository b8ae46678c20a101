// A frame's draws recorded as triangles: strips and fans become lists, positions land in clip space
// over the whole back buffer whatever the draw's viewport, screen-space sprites too, lines are left
// out, each draw carries the pass the device held and its target's size; the file reads back as it was written and a cut or
// inconsistent one is refused.
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {
namespace frame_draw_record_tests {

using namespace gfx;

struct Corner {
    float x, y, z;
    uint32_t colour;
};
struct ScreenCorner {
    float x, y, z, rhw;
    uint32_t colour;
};

class FrameDrawRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(device.Init(), result::Ok);
        static int window;
        ASSERT_EQ(device.SetWindow(&window, &window, &window), result::Ok);
        ASSERT_EQ(device.CreateDevice(0, true, 640, 480, nullptr, nullptr, nullptr), result::Ok);
    }
    RecordingDevice device;
};

TEST_F(FrameDrawRecordTest, DrawsBecomeTriangleListsOverTheWholeBackBuffer) {
    FrameDrawRecord record;
    device.SetDrawRecord(&record);
    // The right half of the top half: its corners are the back buffer's (0, 1) .. (1, 0) in clip space.
    Viewport quarter;
    quarter.x = 320, quarter.width = 320, quarter.height = 240;
    ASSERT_EQ(device.SetViewport(quarter), result::Ok);
    for (uint32_t slot : {ts::World, ts::View, ts::Projection}) device.SetTransform(slot, Matrix4::Identity());
    device.SetFVF(fvf::XYZ | fvf::Diffuse);
    const Corner strip[4] = {{-1, 1, 0.5f, 0xFF102030u}, {1, 1, 0.5f, 0}, {-1, -1, 0.5f, 0}, {1, -1, 0.5f, 0}};
    ASSERT_EQ(device.DrawPrimitiveUP(prim::TriangleStrip, 2, strip, sizeof(Corner)), result::Ok);
    ASSERT_EQ(device.DrawPrimitiveUP(prim::LineList, 1, strip, sizeof(Corner)), result::Ok);
    // A sprite's corner in pixels, the viewport whole again: the middle of the back buffer.
    Viewport whole;
    whole.width = 640, whole.height = 480;
    ASSERT_EQ(device.SetViewport(whole), result::Ok);
    device.SetFVF(fvf::XYZRHW | fvf::Diffuse);
    device.SetRenderState(rs::AlphaBlendEnable, 1);
    device.SetDrawPass(9);
    const ScreenCorner sprite[3] = {{320, 240, 0.5f, 1, 0}, {640, 240, 0.5f, 1, 0}, {320, 480, 0.5f, 1, 0}};
    ASSERT_EQ(device.DrawPrimitiveUP(prim::TriangleList, 1, sprite, sizeof(ScreenCorner)), result::Ok);
    device.SetDrawRecord(nullptr);

    ASSERT_EQ(record.draws.size(), 2u);  // the line list is not a triangle
    EXPECT_EQ(record.width, 640u);
    EXPECT_EQ(record.height, 480u);
    const RecordedDraw& quad = record.draws[0];
    ASSERT_EQ(quad.vertices.size(), 6u);
    EXPECT_FALSE(quad.blended);
    EXPECT_EQ(quad.texture, RecordedDraw::kNoTexture);
    EXPECT_EQ(quad.pass, 0u);
    EXPECT_EQ(quad.targetWidth, 640u);
    EXPECT_EQ(quad.targetHeight, 480u);
    const RecordedVertex& first = quad.vertices[0];
    EXPECT_FLOAT_EQ(first.x / first.w, 0.0f);
    EXPECT_FLOAT_EQ(first.y / first.w, 1.0f);
    EXPECT_FLOAT_EQ(first.z / first.w, 0.0f);  // depth 0.5 of [0, 1] is the middle of [-1, 1]
    EXPECT_EQ(first.colour, 0xFF102030u);
    const RecordedVertex& last = quad.vertices[5];  // the strip's fourth corner ends its second triangle
    EXPECT_FLOAT_EQ(last.x / last.w, 1.0f);
    EXPECT_FLOAT_EQ(last.y / last.w, 0.0f);
    const RecordedDraw& flat = record.draws[1];
    ASSERT_EQ(flat.vertices.size(), 3u);
    EXPECT_TRUE(flat.blended);
    EXPECT_EQ(flat.pass, 9u);
    EXPECT_FLOAT_EQ(flat.vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(flat.vertices[0].y, 0.0f);
    EXPECT_FLOAT_EQ(flat.vertices[1].x, 1.0f);
    EXPECT_FLOAT_EQ(flat.vertices[2].y, -1.0f);
    EXPECT_EQ(record.Triangles(), 3u);
}

// With the user clip plane on (the water's reflection) only what the rasteriser keeps is recorded: a
// triangle across the plane is cut at it, one wholly beyond it is left out.
TEST_F(FrameDrawRecordTest, TheClipPlaneCutsWhatItCuts) {
    FrameDrawRecord record;
    device.SetDrawRecord(&record);
    Viewport whole;
    whole.width = 640, whole.height = 480;
    ASSERT_EQ(device.SetViewport(whole), result::Ok);
    for (uint32_t slot : {ts::World, ts::View, ts::Projection}) device.SetTransform(slot, Matrix4::Identity());
    device.SetFVF(fvf::XYZ | fvf::Diffuse);
    const float above[4] = {0, 1, 0, 0};  // keeps y >= 0
    ASSERT_EQ(device.SetClipPlane(0, above), result::Ok);
    device.SetRenderState(rs::ClipPlaneEnable, 1);
    // A triangle from y -1 to 1 (its tip above), and one wholly below.
    const Corner across[3] = {{-1, -1, 0.5f, 0}, {1, -1, 0.5f, 0}, {0, 1, 0.5f, 0}};
    const Corner below[3] = {{-1, -1, 0.5f, 0}, {1, -1, 0.5f, 0}, {0, -0.5f, 0.5f, 0}};
    ASSERT_EQ(device.DrawPrimitiveUP(prim::TriangleList, 1, across, sizeof(Corner)), result::Ok);
    ASSERT_EQ(device.DrawPrimitiveUP(prim::TriangleList, 1, below, sizeof(Corner)), result::Ok);
    device.SetRenderState(rs::ClipPlaneEnable, 0);
    ASSERT_EQ(device.DrawPrimitiveUP(prim::TriangleList, 1, below, sizeof(Corner)), result::Ok);
    device.SetDrawRecord(nullptr);

    ASSERT_EQ(record.draws.size(), 2u);  // the one wholly below, clipped, left nothing
    const std::vector<RecordedVertex>& cut = record.draws[0].vertices;
    ASSERT_EQ(cut.size(), 3u);  // the tip above the cut: one triangle
    float lowest = 1;
    for (const RecordedVertex& v : cut) lowest = std::min(lowest, v.y / v.w);
    EXPECT_NEAR(lowest, 0.0f, 1e-5f);
    // The cut's corners halfway along the sides: x -0.5 and 0.5.
    EXPECT_NEAR(std::min(cut[0].x, std::min(cut[1].x, cut[2].x)), -0.5f, 1e-5f);
    EXPECT_NEAR(std::max(cut[0].x, std::max(cut[1].x, cut[2].x)), 0.5f, 1e-5f);
    EXPECT_EQ(record.draws[1].vertices.size(), 3u);  // the plane off: whole
}

TEST(FrameDrawRecordFile, ReadsBackAsWrittenAndRefusesACutOrInconsistentFile) {
    kit::TempFolder folder("draw-record");
    FrameDrawRecord record;
    record.width = 800, record.height = 600;
    record.textures.push_back({256, 128, 21});
    RecordedDraw draw;
    draw.texture = 0;
    draw.blended = true;
    draw.pass = 7;
    draw.intoTexture = true;
    draw.targetWidth = 512, draw.targetHeight = 256;
    draw.vertices = {{1, 2, 3, 4, 0.5f, 0.25f, 0xFF00FF00u}, {5, 6, 7, 8, 0, 1, 0}, {9, 10, 11, 12, 1, 0, 7}};
    record.draws.push_back(draw);
    const std::string path = folder.Path() + "/frame.draws";
    ASSERT_TRUE(WriteDrawRecord(path, record));

    FrameDrawRecord back;
    std::string why;
    ASSERT_TRUE(ReadDrawRecord(path, back, why)) << why;
    EXPECT_EQ(back.width, 800u);
    ASSERT_EQ(back.textures.size(), 1u);
    EXPECT_EQ(back.textures[0].width, 256u);
    EXPECT_EQ(back.textures[0].format, 21u);
    ASSERT_EQ(back.draws.size(), 1u);
    EXPECT_TRUE(back.draws[0].blended);
    EXPECT_TRUE(back.draws[0].intoTexture);
    EXPECT_EQ(back.draws[0].pass, 7u);
    EXPECT_EQ(back.draws[0].targetWidth, 512u);
    EXPECT_EQ(back.draws[0].targetHeight, 256u);
    ASSERT_EQ(back.draws[0].vertices.size(), 3u);
    EXPECT_EQ(back.draws[0].vertices[2].colour, 7u);
    EXPECT_FLOAT_EQ(back.draws[0].vertices[1].w, 8.0f);
    EXPECT_FLOAT_EQ(back.draws[0].vertices[0].v, 0.25f);

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto refused = [&](const std::string& changed) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
        FrameDrawRecord r;
        std::string reason;
        return !ReadDrawRecord(path, r, reason) && !reason.empty();
    };
    EXPECT_TRUE(refused(bytes.substr(0, bytes.size() - 1)));  // the last vertex cut
    EXPECT_TRUE(refused(bytes + "x"));                        // bytes after the record
    std::string badTexture = bytes;
    badTexture[36] = 1;  // the draw's texture: the second of one
    EXPECT_TRUE(refused(badTexture));
    std::string badPass = bytes;
    badPass[44] = char(kDrawPasses);  // the draw's pass: past the last a frame can have
    EXPECT_TRUE(refused(badPass));
    std::string notThree = bytes;
    notThree[56] = 2;  // two vertices (after the pass and the target's size): no whole triangle
    EXPECT_TRUE(refused(notThree));
    std::string firstVersion = bytes;
    firstVersion[4] = 1;  // a record from before draws carried their pass
    EXPECT_TRUE(refused(firstVersion));
    EXPECT_TRUE(refused("KFDR"));
}

}  // namespace frame_draw_record_tests
}  // namespace
