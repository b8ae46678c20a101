/*
 * Checks how a path and a kind become a resource handle, and how names are filed under that handle
 * and forgotten again. The tests write small files below a temporary root, request handles from
 * the manager and compare them with exact values: category in the upper half of word 1, kind in
 * the lower half, serial in word 2. Serials count down within a creator, so the expected values
 * depend on the order of requests inside a test. Refusals show up as null handles and as recorded
 * reports.
 */
#include "EngineLib/Src/actor/NuvorResFactory.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "support/EngineReports.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

namespace {

// A manager with its factory on a data folder read from the disk.
struct FactoryFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    // Members are built in this order, so the folder exists before the file system takes its path,
    // and the manager is destroyed before any of them.
    CTamFileSystem files{false, true, (root.Path() + "/").c_str(), false};
    NuvorEngineLog log;
    NuvorResourceManager manager;

    // The factory is available once the budgets are accepted, so this must run before the first
    // Get.
    void SetUp() override { manager.SetMemoryBudgets(60u << 20, 80u << 20, 60u << 20, 25u << 20); }
    std::string Write(const std::string& relative, const std::string& bytes) {
        root.WriteFile(relative, bytes);
        std::string path = root.Path() + "/" + relative;
        // The file is written with forward slashes, but requests use backslashes: "tex/a.qtx" is
        // asked for as "...\tex\a.qtx".
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    ResHandle Get(const std::string& path, int32_t kind = 160) {
        ResCreateParams params;
        params.path = path;
        params.kind = kind;
        return manager.GetResHandle(params);
    }
};

TEST_F(FactoryFixture, FirstTextureHandleAndASecondRequestForTheSameFile) {
    const std::string path = Write("tex/a.qtx", kit::QtxFile({}));
    const ResHandle first = Get(path, 160);
    // 0x0032 is category 50, the textures, and 0x0FFFFFFE is the first serial that a creator hands
    // out.
    EXPECT_EQ(first, ResHandle(0x00320000u | 160, 0x0FFFFFFE));
    EXPECT_EQ(Get(path, 160), first);
    // A known texture is only named again: no load, no reference.
    EXPECT_EQ(manager.FindResource(first)->GetRefCount(), 0);
    EXPECT_EQ(manager.GetResourceName(first), "a.qtx");
    // Serials are counted per creator.
    const ResHandle second = Get(Write("tex/b.qtx", kit::QtxFile({})), 50);
    EXPECT_EQ(second, ResHandle(0x00320000u | 50, 0x0FFFFFFD));
    const ResHandle sound = Get(Write("sound/a.wav", "RIFF....WAVE"), 160);
    // 0x003C is category 60. Its creator has made nothing yet, so it starts at 0x0FFFFFFE although
    // two textures exist.
    EXPECT_EQ(sound, ResHandle(0x003C0000u | 160, 0x0FFFFFFE));
}

TEST_F(FactoryFixture, UnknownExtensionsAndNamesWithoutADotGiveTheNullHandle) {
    // Extensions are matched by case, so ".QTX" is refused where ".qtx" would be accepted.
    EXPECT_TRUE(Get("tex\\Icon.QTX").IsNull());
    EXPECT_TRUE(reports.Any("Invalid File Name : tex\\Icon.QTX"));
    reports.Clear();
    EXPECT_TRUE(Get("tex\\Icon").IsNull());
    EXPECT_TRUE(reports.Any("Invalid File Name : tex\\Icon"));
    // A long path is reported whole.
    const std::string longPath = std::string(2000, 'x') + ".bmp";
    EXPECT_TRUE(Get(longPath).IsNull());
    EXPECT_TRUE(reports.Any(longPath));
}

TEST_F(FactoryFixture, NamesAreFiledWithoutTheirFolderPerKind) {
    const std::string a = Write("model/a/Hair.qtx", kit::QtxFile({}));
    const std::string b = Write("model/b/Hair.qtx", kit::QtxFile({}));
    // The same file name under the same kind means the same resource, so the request for model/b
    // returns the handle of model/a. Another kind has its own table and gives a second texture.
    EXPECT_EQ(Get(a, 20), Get(b, 20));
    EXPECT_NE(Get(a, 20), Get(a, 160));
    EXPECT_EQ(manager.GetRegistrySize(NuvorResourceManager::kTexture), 2u);
}

TEST_F(FactoryFixture, AnInvalidKindIsReportedAndUsesTheFirstTable) {
    const std::string path = Write("tex/k.qtx", kit::QtxFile({}));
    const ResHandle odd = Get(path, 15);
    EXPECT_TRUE(reports.Any("Invalid Category"));
    EXPECT_EQ(odd.Kind(), 15u);
    // Table 0 is also the table of kind 10.
    EXPECT_EQ(Get(path, 10), odd);
}

TEST_F(FactoryFixture, AFailedCreationLeavesNoNameAndUsesUpASerial) {
    // A skeleton whose file is missing cannot be created.
    EXPECT_TRUE(Get(root.Path() + "\\model\\none.qsf").IsNull());
    NuvorResCreator* skeletons = manager.GetFactory()->GetCreator(10);
    // The counter has already moved to the first serial, which the failed skeleton used up without
    // being registered or named.
    EXPECT_EQ(skeletons->GetSerialCounter(), 0x0FFFFFFE);
    EXPECT_TRUE(skeletons->FindHandle(160, "none.qsf").IsNull());
    EXPECT_EQ(manager.GetRegistrySize(NuvorResourceManager::kCommon), 0u);
}

TEST_F(FactoryFixture, RemovingAResourceForgetsItsNames) {
    const std::string path = Write("tex/r.qtx", kit::QtxFile({}));
    const ResHandle h = Get(path);
    // Removal works at once because a requested texture holds no reference.
    ASSERT_TRUE(manager.RemoveResource(h));
    EXPECT_EQ(manager.GetResourceName(h), "");
    EXPECT_TRUE(manager.GetFactory()->GetCreator(50)->FindHandle(160, "r.qtx").IsNull());
    // Asked again, the file becomes a new resource with the next serial.
    EXPECT_EQ(Get(path), ResHandle(0x00320000u | 160, 0x0FFFFFFD));
    // A name that is not filed is reported.
    manager.GetFactory()->GetCreator(50)->RemoveName(ResHandle(0x00320000u | 160, 5));
    EXPECT_TRUE(reports.Any("not exist!"));
}

TEST_F(FactoryFixture, AKnownAnimationIsLoadedAgainWithAReferenceForEachRequest) {
    ResCreateParams params;
    params.path = Write("ani/walk.qaf", "animation bytes");
    params.name = "walk";
    // The kind is left at its default, which the expected handle shows to be 160.
    const ResHandle h = manager.GetResHandle(params);
    ASSERT_EQ(h, ResHandle(30u << 16 | 160, 0x0FFFFFFE));
    // The animation holds one reference to itself from its creation.
    NuvorBaseResource* animation = manager.FindResource(h);
    EXPECT_EQ(animation->GetRefCount(), 1);
    // Unlike a texture, a known animation goes through a load on each request, which raises the
    // count from 1 to 2 and stamps the last use.
    EXPECT_EQ(manager.GetResHandle(params), h);
    EXPECT_EQ(animation->GetRefCount(), 2);
    EXPECT_NE(animation->GetLastUse(), 0);
}

TEST_F(FactoryFixture, HandleNamesKeepTheirFirstName) {
    NuvorResFactory& factory = *manager.GetFactory();
    // No resource is registered under this handle: handle names are kept apart from the resources
    // themselves.
    const ResHandle material(40u << 16 | 10, 77);
    manager.RegisterResourceName(material, "Skin01");
    manager.RegisterResourceName(material, "Other");
    EXPECT_EQ(manager.GetResourceName(material), "Skin01");
    factory.UnregisterHandleName(material);
    EXPECT_EQ(manager.GetResourceName(material), "");
    EXPECT_EQ(manager.GetResourceName(ResHandle(80u << 16, 1)), "");
}

TEST(ResFactory, CreatorsNeedTheManager) {
    kit::EngineReportRecorder reports;
    // No manager exists in this test, so the request must end in a report and a null handle.
    NuvorResFactory factory;
    ResCreateParams params;
    params.path = "tex\\a.qtx";
    EXPECT_TRUE(factory.GetHandle(params).IsNull());
    EXPECT_TRUE(reports.Any("not ready res manager"));
}

}  // namespace
