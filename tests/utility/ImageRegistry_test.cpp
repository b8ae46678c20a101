/*
 * Exercises CUITextureMgr, which maps image ids and skill ids to resource handles and textures.
 * The fixture writes a registry text under a temporary data root, loads it, and looks the ids up
 * again. Registry and skill table fill the same manager, and in both the first entry for an id
 * stays. The last test leaves the fixture aside and lets the constructor read generated data, so
 * there the order is tools, engine, registry.
 */
#include "utility/ImageRegistry.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "Skill/SkillData.h"
#include "platform/Random.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct ImageRegistry : ::testing::Test {
    kit::UiImages images;

    // Must name the same file that Load writes as "data/reg.cit", here in the backslash form under
    // the engine's root.
    std::string RegistryPath() const { return std::string(images.engine.root->GetRootPath()) + "\\data\\reg.cit"; }
    // Returns the number of images entered, not the number of lines read.
    int Load(const std::string& text) {
        images.root.WriteFile("data/reg.cit", text);
        return images.Registry().LoadRegistry(RegistryPath());
    }
    std::string NameOf(int id) {
        return NuvorResourceManager::GetInstance()->GetResourceName(images.Registry().GetImageRef(id));
    }
};

TEST_F(ImageRegistry, ReadsFoldersAndImageLinesAndKeepsTheFirstOfAnId) {
    kit::TargaDesc desc;
    images.root.WriteFile("bitmaps/interface4/ui/frame.qtx", kit::TargaQtxFile(desc));
    // Ids are hexadecimal: 2a3 is 2*256 + 10*16 + 3 = 675. The indented line, the repeated 2A3,
    // the bad number, the line without a name and the names containing ".." all fall out, as do
    // lines below a refused folder. That leaves 2a3, 12 and 17.
    const int entered = Load(
        "# comment\n"
        " 10 indented.qtx\n"
        "$ Interface4\\UI\n"
        "2a3 Frame.qtx\n"
        "2A3 other.qtx\n"
        "11 a.qt\n"   // four characters: skipped
        "12 ab.qt\n"  // five: registered
        "zz nothex.qtx\n"
        "13\n"
        "$ ..\\secret\n"
        "14 leaked.qtx\n"
        "$ /abs\n"
        "15 abs.qtx\n"
        "$ interface4\\fx\n"
        "16 ..\\up.qtx\n"
        "17 ok.qtx\n");
    EXPECT_EQ(entered, 3);
    CUITextureMgr& r = images.Registry();
    EXPECT_EQ(r.size(), 3u);
    EXPECT_TRUE(r.count(675) && r.count(0x12) && r.count(0x17));
    for (int id : {0x10, 0x11, 0x13, 0x14, 0x15, 0x16}) EXPECT_TRUE(r.GetImageRef(id).IsNull()) << id;
    // The path is lower-cased below "\bitmaps\" and the first line for 2a3 won.
    const ResHandle frame = r.GetImageRef(675);
    EXPECT_EQ(frame.Category(), 50u);
    EXPECT_EQ(NameOf(675), "frame.qtx");
    // Asserted rather than expected, because the next line dereferences the texture.
    ASSERT_NE(r.GetImageTexture(675), nullptr);
    EXPECT_EQ(r.GetImageTexture(675)->Width(), desc.width);
    // A listed file that does not exist is registered but draws nothing.
    EXPECT_FALSE(r.GetImageRef(0x17).IsNull());
    EXPECT_EQ(r.GetImageTexture(0x17), nullptr);
}

TEST_F(ImageRegistry, LookupsAddsAndFreeIds) {
    // The file's 64 is hexadecimal, so the lookups below find it as 100.
    Load("$ ui\n64 taken.qtx\n");
    CUITextureMgr& r = images.Registry();
    // An unknown id, negative ones included, gives the null handle with exactly these two words.
    const ResHandle none = r.GetImageRef(-5);
    EXPECT_EQ(none.word1, 0x0FFFFFFFu);
    EXPECT_EQ(none.word2, 0xFFFFFFFFu);
    EXPECT_EQ(r.GetImageTexture(-5), nullptr);
    const ResHandle first = r.GetImageRef(100);
    // A taken id is refused with false, while RegisterImage below reports nothing; both leave the
    // first handle in place.
    EXPECT_FALSE(r.AddImageRef(100, ResHandle(0x00320004u, 7)));
    EXPECT_EQ(r.GetImageRef(100), first);
    r.RegisterImage(100, ResHandle(0x00320004u, 8));
    EXPECT_EQ(r.GetImageRef(100), first);
    EXPECT_TRUE(r.AddImageRef(101, ResHandle(0x00320004u, 9)));
    EXPECT_EQ(r.GetImageRef(101), ResHandle(0x00320004u, 9));

    // Free ids come from the C library's sequence plus one; taken ones are passed over.
    plat::SeedRandom(1);
    // The declarators are evaluated left to right, so a is the first draw and b the second.
    // Seeding with 1 again replays them: a is now taken, so the search must go on to b.
    const int a = plat::Rand() + 1, b = plat::Rand() + 1;
    plat::SeedRandom(1);
    r.AddImageRef(a, ResHandle(0x00320004u, 10));
    const int free = r.GetFreeImageId();
    EXPECT_EQ(free, b);
    EXPECT_GE(free, 1);
    EXPECT_LE(free, 32768);
}

TEST_F(ImageRegistry, AFullRegistryHasNoFreeId) {
    CUITextureMgr& r = images.Registry();
    // Fills the whole range that GetFreeImageId can return, so the search has to end with -1
    // instead of drawing on.
    for (int id = 1; id <= 32768; ++id) r.RegisterImage(id, ResHandle(0x00320004u, uint32_t(id)));
    EXPECT_EQ(r.GetFreeImageId(), -1);
}

TEST_F(ImageRegistry, SkillIconsComeFromTheirColumnsAndAMissingOneIsNull) {
    kit::SkillTableWriter skills;
    skills.Skill(5, 1).Text(5, "IconFileName", "Fire.qtx").Text(5, "IconLargeFileName", "fire_l.qtx");
    skills.Skill(6, 1).Text(6, "IconSmallFileName", "small.qtx").Text(6, "IconSmallAffectFile", "aff.qtx");
    ASSERT_TRUE(skills.Load(images.root));
    kit::TargaDesc desc;
    images.root.WriteFile("bitmaps/interface4/skillicon/fire.qtx", kit::TargaQtxFile(desc));
    CUITextureMgr& r = images.Registry();
    // Four names were given, two per skill, and all four count although only fire.qtx exists on
    // disk: handles are entered without their file.
    EXPECT_EQ(r.LoadSkillIcons(), 4);
    ASSERT_NE(r.GetTexture(5), nullptr);
    EXPECT_FALSE(r.GetSkillIconRef(5).IsNull());
    EXPECT_EQ(NuvorResourceManager::GetInstance()->GetResourceName(r.GetSkillIconRef(5)), "fire.qtx");
    // Skill 6 has no IconFileName, and its small icon does not stand in for it.
    EXPECT_EQ(r.GetTexture(6), nullptr);
    EXPECT_TRUE(r.GetSkillIconRef(6).IsNull());
    EXPECT_FALSE(r.GetSkillSmallIconRef(6).IsNull());
    EXPECT_TRUE(r.GetSkillSmallIconRef(5).IsNull());
    EXPECT_EQ(r.GetSkillSmallAffectIconTexture(5), nullptr);
    EXPECT_EQ(r.GetSkillLargeIconTexture(6), nullptr);
    // A second pass keeps the first icons.
    EXPECT_EQ(r.LoadSkillIcons(), 0);
    // The skill tables are shared by the whole program, so they are emptied for the tests that
    // follow.
    ClearSkillTables();
}

}  // namespace

namespace {

// The game folder's registry and frame picture, made by the data tools, are read by the registry's
// constructor on a started engine.
TEST(ImageRegistrySample, TheGeneratedRegistryResolvesItsImages) {
    kit::TempDataRoot root;
    for (const char* tool : {"kavel-makeui", "kavel-maketex"}) {
        const std::string command = kit::BinaryDir() + "/tools/" + tool + " " + kit::SourceDir() + "/data " +
                                    root.Path() + " > /dev/null 2>&1";
        // The tools' output is discarded, so the failure message carries the command to run by
        // hand.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    ASSERT_TRUE(root.Exists("data/InterfaceTexture.cit"));
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
    CUITextureMgr registry;
    EXPECT_GE(registry.size(), 1u);
    gfx::Texture* frame = registry.GetImageTexture(675);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 16u);
    EXPECT_EQ(frame->Height(), 16u);
}

}  // namespace
