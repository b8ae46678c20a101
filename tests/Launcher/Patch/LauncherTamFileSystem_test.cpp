#include "Launcher/Patch/LauncherTamFileSystem.h"
#include "app/base/TamFileSystem.h"
#include "platform/SystemError.h"
#include "support/ArchiveWriter.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using patchgate::TamCompactProgress;
using patchgate::TamExpectedFile;
using patchgate::TamFileInfo;

uint32_t Le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The ".tel" directory as the byte table has it: header fields and each record's name, size and
// version.
struct Directory {
    uint32_t count = 0, wasted = 0;
    struct Entry {
        std::string name;
        uint32_t dirOffset, dataOffset;
        int32_t size;
        uint32_t version;
    };
    std::vector<Entry> entries;
    int Live() const {
        int n = 0;
        for (const Entry& e : entries) n += e.size != -1;
        return n;
    }
};

Directory ReadDirectoryBytes(const kit::TempDataRoot& root, const std::string& tel) {
    const std::string b = root.ReadFile(tel);
    Directory d;
    if (b.size() < 24) return d;
    d.count = Le32(b, 8);
    d.wasted = Le32(b, 12);
    for (size_t at = 24; at + 152 <= b.size(); at += 152) {
        Directory::Entry e;
        e.name = std::string(b.c_str() + at + 8);
        e.dirOffset = Le32(b, at + 136);
        e.dataOffset = Le32(b, at + 140);
        e.size = int32_t(Le32(b, at + 144));
        e.version = Le32(b, at + 148);
        d.entries.push_back(e);
    }
    return d;
}

// What the game's own reader finds in the archives now.
std::string ClientRead(const kit::TempDataRoot& root, const std::string& path) {
    CTamFileSystem fs(true, true, (root.Path() + "/").c_str(), false);
    TamFileHandle* h = fs.Open((root.Path() + "/" + path).c_str());
    if (!h) return "<missing>";
    std::string out(size_t(fs.GetSize(h)), '\0');
    const bool ok = out.empty() || fs.Read(h, out.data(), int32_t(out.size()));
    fs.Close(h);
    return ok ? out : "<unreadable>";
}

std::string Game(const kit::TempDataRoot& root, const std::string& rel) {
    std::string p = root.Path() + "\\" + rel;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

uint64_t g_freeBytes = ~0ull;
uint64_t FakeFree(const std::string&) { return g_freeBytes; }

class PackSet : public ::testing::Test {
protected:
    void SetUp() override {
        g_freeBytes = ~0ull;
        patchgate::CTamFileSystem::SetFreeSpaceProbe(&FakeFree);
        auto& pack = archives.Add("data\\char\\", "char.pak");
        pack.AddFile("hero.dds", std::string("old hero"));
        pack.AddFile("sub\\arm.dds", std::string("arm"));
        archives.Write();
    }
    void TearDown() override { patchgate::CTamFileSystem::SetFreeSpaceProbe(nullptr); }

    kit::TempDataRoot root;
    kit::ArchiveSet archives{root};
};

TEST_F(PackSet, PlacingIntoAnArchiveReplacesTheEntry) {
    patchgate::CTamFileSystem packs(true, root.Path());
    EXPECT_EQ(packs.GetLoadResult(), 0);
    root.WriteFile("hero.dds.new", std::string("new hero, longer"));
    const TamFileInfo info{42, 0};
    ASSERT_TRUE(packs.PlaceFile(Game(root, "Hero.dds.new"), Game(root, "Data\\Char\\Hero.dds"), &info));
    EXPECT_FALSE(root.Exists("hero.dds.new"));

    const Directory d = ReadDirectoryBytes(root, "char.tel");
    EXPECT_EQ(d.count, 3u);
    EXPECT_EQ(d.wasted, 8u);  // the old entry's size
    ASSERT_EQ(d.entries.size(), 3u);
    EXPECT_EQ(d.entries[0].name, "hero.dds");
    EXPECT_EQ(d.entries[0].size, -1);
    EXPECT_EQ(d.entries[2].name, "hero.dds");
    EXPECT_EQ(d.entries[2].size, 16);
    EXPECT_EQ(d.entries[2].version, 42u);
    EXPECT_EQ(d.entries[2].dirOffset, 24u + 2 * 152);
    EXPECT_EQ(d.Live(), 2);
    EXPECT_EQ(ClientRead(root, "data\\char\\hero.dds"), "new hero, longer");
    EXPECT_EQ(ClientRead(root, "data\\char\\sub\\arm.dds"), "arm");

    // A new name is added; the game reads it too.
    root.WriteFile("leg.new", std::string("leg"));
    ASSERT_TRUE(packs.PlaceFile(Game(root, "leg.new"), Game(root, "data\\char\\sub\\leg.dds"), nullptr));
    EXPECT_EQ(ClientRead(root, "data\\char\\sub\\leg.dds"), "leg");
    EXPECT_TRUE(packs.IsFileCurrent(Game(root, "data\\char\\hero.dds"), TamExpectedFile{16, 42, 0}));
    EXPECT_FALSE(packs.IsFileCurrent(Game(root, "data\\char\\hero.dds"), TamExpectedFile{16, 41, 0}));
    EXPECT_FALSE(packs.IsFileCurrent(Game(root, "data\\char\\hero.dds"), TamExpectedFile{8, 42, 0}));
    EXPECT_FALSE(packs.IsFileCurrent(Game(root, "data\\char\\none.dds"), TamExpectedFile{0, 0, 0}));
}

TEST_F(PackSet, RemovingFilesAndRefusals) {
    patchgate::CTamFileSystem packs(true, root.Path());
    const std::string before = root.ReadFile("char.tel");
    plat::SetLastError(0);
    EXPECT_FALSE(packs.DeleteFile(Game(root, "data\\char\\nothing.dds")));
    EXPECT_EQ(plat::GetLastError(), plat::kErrorFileNotFound);
    EXPECT_EQ(root.ReadFile("char.tel"), before);

    EXPECT_TRUE(packs.DeleteFile(Game(root, "DATA\\CHAR\\SUB\\ARM.DDS")));
    Directory d = ReadDirectoryBytes(root, "char.tel");
    EXPECT_EQ(d.count, 2u);  // removal keeps the count
    EXPECT_EQ(d.wasted, 3u);
    EXPECT_EQ(d.entries[1].size, -1);
    EXPECT_EQ(ClientRead(root, "data\\char\\sub\\arm.dds"), "<missing>");

    // A name that does not fit the 128-byte field is refused and the temporary file kept.
    root.WriteFile("long.new", std::string("x"));
    const std::string longName = "data\\char\\" + std::string(128, 'n');
    EXPECT_FALSE(packs.PlaceFile(Game(root, "long.new"), Game(root, longName), nullptr));
    EXPECT_TRUE(root.Exists("long.new"));
    EXPECT_EQ(ReadDirectoryBytes(root, "char.tel").count, 2u);

    // Too little disk: the archive is left alone and the temporary file stays.
    g_freeBytes = (10ull << 20) - 1;  // a file needs its size (whole MiB) and 10 MiB more
    EXPECT_FALSE(packs.PlaceFile(Game(root, "long.new"), Game(root, "data\\char\\x.dds"), nullptr));
    EXPECT_EQ(plat::GetLastError(), patchgate::kErrorDiskFull);
    EXPECT_TRUE(root.Exists("long.new"));
    g_freeBytes = 10ull << 20;
    EXPECT_TRUE(packs.PlaceFile(Game(root, "long.new"), Game(root, "data\\char\\x.dds"), nullptr));

    // Plain files: missing counts as deleted.
    root.WriteFile("Plain/Readme.txt", std::string("r"));
    EXPECT_TRUE(packs.DeleteFile(Game(root, "plain\\readme.txt")));
    EXPECT_FALSE(root.Exists("Plain/Readme.txt"));
    EXPECT_TRUE(packs.DeleteFile(Game(root, "plain\\readme.txt")));
}

TEST_F(PackSet, PlainFilesArePlacedAndJudgedByTime) {
    patchgate::CTamFileSystem packs(true, root.Path());
    const std::string old = root.WriteFile("Bin/Tool.exe", std::string("old"));
    ::chmod(old.c_str(), 0444);
    root.WriteFile("tool.exe.new", std::string("fresh"));
    ASSERT_TRUE(packs.PlaceFile(Game(root, "tool.exe.new"), Game(root, "bin\\tool.exe"), nullptr));
    // The old file's folder is found in its own spelling; the new file has the patcher's name.
    const std::string installed = root.Path() + "/Bin/tool.exe";
    EXPECT_EQ(root.ReadFile("Bin/tool.exe"), "fresh");
    EXPECT_FALSE(root.Exists("Bin/Tool.exe"));
    EXPECT_FALSE(root.Exists("tool.exe.new"));
    // No temporary file: the installed one stays.
    EXPECT_FALSE(packs.PlaceFile(Game(root, "tool.exe.new"), Game(root, "bin\\tool.exe"), nullptr));
    EXPECT_EQ(root.ReadFile("Bin/tool.exe"), "fresh");
    // Into a folder that does not exist yet.
    root.WriteFile("n.new", std::string("n"));
    ASSERT_TRUE(packs.PlaceFile(Game(root, "n.new"), Game(root, "new\\deep\\n.txt"), nullptr));
    EXPECT_EQ(root.ReadFile("new/deep/n.txt"), "n");

    // 2021-03-04 05:06:30 UTC.
    const int64_t when = 1614834390;
    struct utimbuf times{when, when};
    ASSERT_EQ(::utime(installed.c_str(), &times), 0);
    const auto ft = [](int64_t seconds) { return UnixNanosecondsToFileTime(seconds, 0); };
    struct Case {
        uint32_t size;
        int64_t expected;
        bool current;
    } cases[] = {
        {5, when, true},       {5, when + 1, true},  {5, when - 1, true}, {5, when + 2, false},
        {5, when - 2, false},  {4, when, false},     {5, when + 60, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packs.IsFileCurrent(Game(root, "bin\\tool.exe"), TamExpectedFile{c.size, 0, ft(c.expected)}), c.current)
            << c.size << " " << c.expected - when;
    // 05:06:59 and 05:07:00 are a second apart but in different minutes.
    times = {when + 29, when + 29};
    ASSERT_EQ(::utime(installed.c_str(), &times), 0);
    EXPECT_FALSE(packs.IsFileCurrent(Game(root, "bin\\tool.exe"), TamExpectedFile{5, 0, ft(when + 30)}));
    EXPECT_FALSE(packs.IsFileCurrent(Game(root, "bin\\none.exe"), TamExpectedFile{0, 0, ft(when)}));

    // The launcher library's update waits beside it as ".new".
    root.WriteFile("launcher.dll", std::string("running"));
    const std::string waiting = root.WriteFile("launcher.dll.new", std::string("update!!"));
    ASSERT_EQ(::utime(waiting.c_str(), &times), 0);
    EXPECT_TRUE(packs.IsFileCurrent(Game(root, "launcher.dll"), TamExpectedFile{8, 0, ft(when + 29)}));
    EXPECT_TRUE(packs.IsFileCurrent(Game(root, "launcher.dll"), TamExpectedFile{99, 0, ft(when + 28)}));
    EXPECT_FALSE(packs.IsFileCurrent(Game(root, "launcher.dll"), TamExpectedFile{8, 0, ft(when + 40)}));
}

TEST(PackCompaction, ThresholdResultAndTemporaryNames) {
    patchgate::CTamFileSystem::SetFreeSpaceProbe(nullptr);
    kit::TempDataRoot root;
    kit::ArchiveSet archives(root);
    auto& exact = archives.Add("exact\\", "exact.pak");
    exact.AddFile("a.bin", std::string(5000, 'a'));
    exact.AddDeletedFile("gone.bin", std::vector<uint8_t>(1048576, 'g'));
    auto& over = archives.Add("over\\", "overdata");  // no "." in the name
    over.AddFile("a.bin", std::string(5000, 'a'));
    over.AddDeletedFile("gone.bin", std::vector<uint8_t>(1048577, 'g'));
    over.AddFile("b.bin", std::string(7000, 'b'));
    over.AddDeletedFile("gone2.bin", std::vector<uint8_t>(10, 'h'));
    over.AddFile("c\\d.bin", std::string("cd"));
    archives.Write();
    // A stale read-only temporary file of an earlier run is replaced.
    const std::string stale = root.WriteFile("overdata_", std::string("stale"));
    ::chmod(stale.c_str(), 0444);

    patchgate::CTamFileSystem packs(true, root.Path());
    int count = 0;
    uint64_t total = 0;
    std::map<std::string, uint32_t> map;
    EXPECT_TRUE(packs.ListArchivesToCompact(1048576, count, total, map));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(total, 1048587u);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["over\\"], 1048587u);
    EXPECT_FALSE(packs.ListArchivesToCompact(patchgate::kListCompactThreshold, count, total, map));
    EXPECT_EQ(count, 0);

    TamCompactProgress progress;
    const std::string exactData = root.ReadFile("exact.pak");
    EXPECT_FALSE(packs.CompactArchiveByName(1048576, "EXACT\\", &progress));
    EXPECT_EQ(root.ReadFile("exact.pak"), exactData);
    ASSERT_TRUE(packs.CompactArchiveByName(1048576, "Over\\", &progress));
    EXPECT_EQ(progress.GetStage(), 0);
    EXPECT_EQ(progress.GetTotal(), 5);
    EXPECT_EQ(progress.GetCurrent(), 3);

    const Directory d = ReadDirectoryBytes(root, "overdata.tel");
    EXPECT_EQ(d.count, 3u);
    EXPECT_EQ(d.wasted, 0u);
    ASSERT_EQ(d.entries.size(), 3u);
    EXPECT_EQ(d.Live(), 3);
    EXPECT_EQ(d.entries[0].dataOffset, 8u);
    EXPECT_EQ(d.entries[1].dataOffset, 5008u);
    EXPECT_EQ(d.entries[2].dirOffset, 24u + 2 * 152);
    EXPECT_EQ(root.ReadFile("overdata").size(), 8u + 5000 + 7000 + 2);
    EXPECT_FALSE(root.Exists("overdata_"));
    EXPECT_FALSE(root.Exists("overdata.tl_"));
    EXPECT_EQ(ClientRead(root, "over\\b.bin"), std::string(7000, 'b'));
    EXPECT_EQ(ClientRead(root, "over\\c\\d.bin"), "cd");
    EXPECT_EQ(ClientRead(root, "over\\gone.bin"), "<missing>");

    // The compacted archive keeps working for the pack set itself.
    root.WriteFile("e.new", std::string("eee"));
    ASSERT_TRUE(packs.PlaceFile(Game(root, "e.new"), Game(root, "over\\c\\d.bin"), nullptr));
    EXPECT_EQ(ClientRead(root, "over\\c\\d.bin"), "eee");
    EXPECT_EQ(ReadDirectoryBytes(root, "overdata.tel").wasted, 2u);

    // Packs off: nothing to list or compact.
    patchgate::CTamFileSystem plain(false, root.Path());
    EXPECT_FALSE(plain.ListArchivesToCompact(0, count, total, map));
    EXPECT_FALSE(plain.CompactArchiveByName(0, "over\\", &progress));
}

TEST(PackCompaction, TooLittleDiskTellsTheUser) {
    kit::TempDataRoot root;
    kit::ArchiveSet archives(root);
    auto& pack = archives.Add("k\\", "k.pak");
    pack.AddFile("a.bin", std::string("a"));
    pack.AddDeletedFile("b.bin", std::vector<uint8_t>(100, 'b'));
    archives.Write();
    g_freeBytes = 5ull << 20;
    patchgate::CTamFileSystem::SetFreeSpaceProbe(&FakeFree);
    kit::MessageBoxRecorder boxes;
    patchgate::CTamFileSystem packs(true, root.Path());
    const std::string data = root.ReadFile("k.pak");
    EXPECT_FALSE(packs.CompactArchiveByName(0, "k\\", nullptr));
    EXPECT_EQ(plat::GetLastError(), patchgate::kErrorDiskFull);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error Disk Full");
    EXPECT_EQ(boxes.Boxes()[0].caption, "하드용량이 부족합니다.");
    EXPECT_EQ(root.ReadFile("k.pak"), data);
    patchgate::CTamFileSystem::SetFreeSpaceProbe(nullptr);
}

TEST(PackSetLimits, OpenArchivesStayBounded) {
    kit::TempDataRoot root;
    kit::ArchiveSet archives(root);
    for (int i = 0; i < 30; ++i) archives.Add("k" + std::to_string(i) + "\\", "p" + std::to_string(i) + ".pak").AddFile("x", std::string("x"));
    // A damaged directory fails its archive only.
    archives.Add("bad\\", "bad.pak").AddFile("x", std::string("x"));
    archives.Write();
    root.WriteFile("bad.tel", root.ReadFile("bad.tel").substr(0, 100));
    patchgate::CTamFileSystem packs(true, root.Path());
    EXPECT_EQ(packs.KnownArchiveCount(), 31u);
    for (int i = 0; i < 30; ++i) {
        root.WriteFile("x.new", std::to_string(i));
        ASSERT_TRUE(packs.PlaceFile(Game(root, "x.new"), Game(root, "k" + std::to_string(i) + "\\x"), nullptr)) << i;
        EXPECT_LE(packs.OpenArchiveCount(), size_t(patchgate::kLauncherMaxOpenArchives));
    }
    EXPECT_EQ(ClientRead(root, "k7\\x"), "7");
    root.WriteFile("x.new", std::string("y"));
    EXPECT_FALSE(packs.PlaceFile(Game(root, "x.new"), Game(root, "bad\\x"), nullptr));
    EXPECT_TRUE(root.Exists("x.new"));

    // Without tam.cfg the set loads nothing and reports it.
    kit::TempDataRoot empty;
    patchgate::CTamFileSystem none(true, empty.Path());
    EXPECT_EQ(none.GetLoadResult(), 2);
}

}  // namespace
