#include "platform/FileSystem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PathResolver, NormalizesSeparators) {
    EXPECT_EQ(plat::NormalizeSeparators("a\\b\\\\c/d"), "a/b/c/d");
    EXPECT_EQ(plat::NormalizeSeparators("\\data\\Text.bin"), "/data/Text.bin");
}

TEST(PathResolver, MatchesComponentsWithoutRegardToCase) {
    kit::TempDataRoot root;
    root.WriteFile("Data/World/Region/Map01.RDF", "x");
    root.WriteFile("data2/\xC3\xA9t\xC3\xA9.bin", "y");  // bytes above 0x7F compare exactly
    EXPECT_EQ(plat::ResolvePath(root.Path() + "\\data\\world\\REGION\\map01.rdf"),
              root.Path() + "/Data/World/Region/Map01.RDF");
    EXPECT_TRUE(plat::FileExists(root.Path() + "\\DATA2\\\xC3\xA9t\xC3\xA9.BIN"));
    EXPECT_FALSE(plat::FileExists(root.Path() + "\\DATA2\\\xC3\x89t\xC3\xA9.bin"));
}

TEST(PathResolver, KeepsMissingTailAsWritten) {
    kit::TempDataRoot root;
    root.WriteFile("Data/a.bin", "x");
    EXPECT_EQ(plat::ResolvePath(root.Path() + "\\DATA\\New\\File.txt"), root.Path() + "/Data/New/File.txt");
}

TEST(PathResolver, ReadsAndSizesThroughTheResolver) {
    kit::TempDataRoot root;
    root.WriteFile("Data/Text.bin", "hello");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(root.Path() + "\\data\\text.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    EXPECT_EQ(plat::FileSize(root.Path() + "\\DATA\\TEXT.BIN"), 5);
    EXPECT_EQ(plat::FileSize(root.Path() + "\\data\\none.bin"), -1);
    EXPECT_FALSE(plat::ReadWholeFile(root.Path() + "\\data\\none.bin", bytes));
}

TEST(PathResolver, WritesLandInTheUserDataFolder) {
    kit::TempDataRoot root;
    // A write into the game folder keeps its layout below the user's data folder.
    FILE* f = plat::OpenFile(root.Path() + "\\data\\Kavel.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("log", f);
    std::fclose(f);
    EXPECT_EQ(root.ReadFile("user/data/data/Kavel.txt"), "log");
    EXPECT_FALSE(root.Exists("data/Kavel.txt"));
    // A fixed drive path goes there too.
    EXPECT_EQ(plat::ResolveWritePath("c:\\kamini.dmp"), root.UserDataDir() + "/kamini.dmp");
}
