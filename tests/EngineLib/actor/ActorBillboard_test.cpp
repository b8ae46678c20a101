// Billboard files: the golden file of the byte table, damaged files, and one billboard per id.
#include "EngineLib/Src/actor/ActorBillboard.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The byte table, field by field; the texture name and bytes only when a name is given.
std::string BillboardFile(int32_t width, const std::string& textureName, const std::string& texture,
                          const std::string& magic = "KAVELBILLBOARD") {
    kit::LeBytes out;
    out.I32(int32_t(magic.size())).Bytes(magic);
    out.U32(0xDEADBEEF).I32(width).I32(64).F32(3.0f).F32(-2.0f).U32(77);
    out.I32(int32_t(textureName.size())).Bytes(textureName);
    if (!textureName.empty()) out.I32(int32_t(texture.size())).Bytes(texture);
    out.F32(0.25f).F32(0.125f).F32(0.75f).F32(0.875f);
    return out.Str();
}

struct BillboardFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    void SetUp() override { ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str())); }
    ActorBillboard& System() { return *engine.root->GetActorBillboard(); }
    size_t FilesInFolder() const {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root.Path() + "/billboard")) ++count;
        return count;
    }
};

TEST_F(BillboardFixture, AGoldenFileGivesItsQuadAndTextureAndWritesNoFile) {
    kit::TargaDesc picture;
    root.WriteFile("billboard/tree.bbd", BillboardFile(5, "tree.tga", kit::TargaFile(picture)));
    Billboard* tree = System().GetBillboard("tree.bbd", 11);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsValid());
    ASSERT_NE(tree->GetTexture(), nullptr);
    EXPECT_EQ(tree->GetTexture()->Width(), 4u);
    EXPECT_EQ(tree->GetExtra(), 77u);
    // Width 5 gives half 2; corners A, B, C, D with their texture coordinates and colour (200, 200, 200).
    const Billboard::Vertex* quad = tree->GetQuad();
    const float expected[4][4] = {{1, -2, 0.25f, 0.875f}, {1, 62, 0.25f, 0.125f}, {5, -2, 0.75f, 0.875f},
                                  {5, 62, 0.75f, 0.125f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].x, expected[i][0]) << i;
        EXPECT_EQ(quad[i].y, expected[i][1]) << i;
        EXPECT_EQ(quad[i].z, 0.0f);
        EXPECT_EQ(quad[i].rhw, 1.0f);
        EXPECT_EQ(quad[i].u, expected[i][2]) << i;
        EXPECT_EQ(quad[i].v, expected[i][3]) << i;
        EXPECT_EQ(quad[i].colour, 0xFFC8C8C8u);
    }
    EXPECT_EQ(FilesInFolder(), 1u);  // the texture is never written out beside it
    EXPECT_FALSE(root.Exists("billboard/tree.tga"));

    // One id gives one billboard, whatever the name.
    EXPECT_EQ(System().GetBillboard("other.bbd", 11), tree);
    EXPECT_EQ(System().GetBillboardCount(), 1u);
}

TEST_F(BillboardFixture, DamagedOrMissingFilesGiveAnEmptyQuadWithoutTexture) {
    kit::TargaDesc picture;
    const std::string good = BillboardFile(8, "t.tga", kit::TargaFile(picture));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string longName = BillboardFile(8, std::string(1024, 'n'), "x");
    std::string hugeTexture = good;
    // The texture length field (after magic 18, six fields 24, name 4 + 5) claims more than the file.
    kit::LeBytes patch;
    patch.I32(0x7FFFFFFF);
    hugeTexture.replace(18 + 24 + 9, 4, patch.Str());
    const Case cases[] = {{"magic.bbd", BillboardFile(8, "t.tga", "x", "kavelbillboard")},
                          {"short.bbd", good.substr(0, good.size() - 3)},
                          {"long.bbd", longName},
                          {"huge.bbd", hugeTexture},
                          {"empty.bbd", ""}};
    int32_t id = 1;
    for (const Case& c : cases) {
        root.WriteFile(std::string("billboard/") + c.name, c.bytes);
        Billboard* billboard = System().GetBillboard(c.name, id++);
        EXPECT_FALSE(billboard->IsValid()) << c.name;
        EXPECT_EQ(billboard->GetQuad()[3].x, 0.0f) << c.name;
        EXPECT_EQ(billboard->GetQuad()[3].y, 0.0f) << c.name;
    }
    EXPECT_FALSE(System().GetBillboard("missing.bbd", 99)->IsValid());
    // An empty texture name asks the cache for that name and writes nothing.
    root.WriteFile("billboard/plain.bbd", BillboardFile(8, "", ""));
    Billboard* plain = System().GetBillboard("plain.bbd", 100);
    EXPECT_FALSE(plain->IsValid());
    EXPECT_EQ(plain->GetQuad()[2].x, 7.0f);
    EXPECT_TRUE(reports.Any("texture creation failed!"));
}

}  // namespace
