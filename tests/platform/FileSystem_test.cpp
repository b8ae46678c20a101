#include "platform/Crash.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"
#include "platform/SystemError.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The game lower-cases whole paths, its own folder's part too: that part keeps the folder's spelling,
// and a listing kept for a folder is not trusted once the folder has changed.
TEST(PathResolver, WholeLowerCasedGamePathsKeepTheFoldersSpellingAndSeeNewFiles) {
    kit::TempDataRoot root;
    const std::string game = root.Path() + "/Game-Folder";
    root.WriteFile("Game-Folder/World/Tile.bin", "x");
    plat::SetGameFolderOverride(game);
    auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(plat::ResolvePath(lower(game + "\\World\\Tile.bin")), game + "/World/Tile.bin");
    const timespec settled[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (game + "/World").c_str(), settled, 0), 0);
    EXPECT_EQ(plat::ResolvePath(lower(game + "/World/New.Bin")), game + "/World/new.bin");
    root.WriteFile("Game-Folder/World/New.Bin", "y");
    EXPECT_EQ(plat::ResolvePath(lower(game + "/World/New.Bin")), game + "/World/New.Bin");
    plat::SetGameFolderOverride("");
}

// A listing is kept once its folder's time is a clock step old: a tenth of a second for a time with
// a fraction, two seconds for a whole-second one. The folder's time is put back after a file is
// added, so only a listing made afresh sees the file.
TEST(PathResolver, KeepsAFoldersListingOnceItsTimeIsAClockStepOld) {
    struct Case {
        const char* what;
        int64_t ageNs;
        bool wholeSecond;
        bool seesNewFile;
    };
    const Case cases[] = {
        {"fraction, half a second old", 500000000, false, false},
        {"fraction, changed just now", 20000000, false, true},
        {"whole second, one second old", 1000000000, true, true},
        {"whole second, three seconds old", 3000000000, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        kit::TempDataRoot root;
        const std::string folder = "Folder" + std::to_string(n++);
        root.WriteFile(folder + "/Old.bin", "x");
        const std::string dir = root.Path() + "/" + folder;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const int64_t at = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec - c.ageNs;
        timespec when{time_t(at / 1000000000), long(at % 1000000000)};
        if (c.wholeSecond) when.tv_nsec = 0;
        if (!c.wholeSecond && when.tv_nsec == 0) when.tv_nsec = 1;
        const timespec times[2] = {when, when};
        ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        EXPECT_EQ(plat::ResolvePath(dir + "/NEW.BIN"), dir + "/NEW.BIN") << c.what;
        root.WriteFile(folder + "/New.Bin", "y");
        ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        const std::string expected = dir + (c.seesNewFile ? "/New.Bin" : "/NEW.BIN");
        EXPECT_EQ(plat::ResolvePath(dir + "/NEW.BIN"), expected) << c.what;
    }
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

// A folder, a device or a named pipe in a file's place is refused at once, never read or waited
// on; a file beyond the stated limit is refused without being read.
TEST(WholeFileReads, RefuseWhatIsNotARegularFileAndWhatIsTooLarge) {
    kit::TempDataRoot root;
    root.WriteFile("folder/inside.txt", "x");
    const std::string pipe = root.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    for (const std::string& path : {root.Path() + "\\folder", pipe, std::string("/dev/zero")}) {
        EXPECT_FALSE(plat::ReadWholeFile(path, bytes)) << path;
        EXPECT_EQ(plat::GetLastError(), plat::kErrorNotRegularFile) << path;
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(plat::OpenFile(path, "rb"), nullptr) << path;
        plat::ReadOnlyFile file;
        EXPECT_FALSE(file.Open(path)) << path;
    }
    root.WriteFile("big.cfg", std::string(1000, 'a'));
    EXPECT_FALSE(plat::ReadWholeFile(root.Path() + "/big.cfg", bytes, 999));
    EXPECT_EQ(plat::GetLastError(), plat::kErrorFileTooLarge);
    ASSERT_TRUE(plat::ReadWholeFile(root.Path() + "/big.cfg", bytes, 1000));
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_FALSE(plat::ReadWholeFile(root.Path() + "/none.cfg", bytes));
    EXPECT_EQ(plat::GetLastError(), plat::kErrorFileNotFound);
}

TEST(ContainedPaths, RefuseClimbingAbsoluteAndDrivePaths) {
    for (const char* good : {"sound\\", "a\\b", "a/b.pak", "x..y"}) EXPECT_TRUE(plat::IsContainedRelativePath(good)) << good;
    for (const char* bad : {"", "..", "..\\x", "a\\..\\..\\b", "a/../b", "\\abs", "/abs", "c:\\x"})
        EXPECT_FALSE(plat::IsContainedRelativePath(bad)) << bad;
}

// The crash report never follows a link planted at its path.
TEST(CrashFile, IsCreatedNewAndNeverThroughALink) {
    kit::TempDataRoot root;
    const std::string target = root.WriteFile("precious.txt", "keep");
    const std::string report = root.Path() + "/kamini.dmp";
    ASSERT_EQ(::symlink(target.c_str(), report.c_str()), 0);
    const int fd = plat::CrashCreateFile(report.c_str());
    ASSERT_GE(fd, 0);
    plat::CrashWrite(fd, "report");
    ::close(fd);
    EXPECT_EQ(root.ReadFile("precious.txt"), "keep");
    struct stat st{};
    ASSERT_EQ(::lstat(report.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(root.ReadFile("kamini.dmp"), "report");
}
