// The single-file patch list against the loopback HTTP server.
#include <gtest/gtest.h>

#include <chrono>

#include "EngineKit.h"
#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Patch/MCFilePatchHelper.h"
#include "Launcher/Patch/PatchFormats.h"
#include "support/TestKit.h"

namespace {

using List = MCFilePatchHelper::ListMap;

// Each value holds the version first and then the path again, the shape Compare reads, so a test
// only has to give path and number pairs.
List MapOf(std::initializer_list<std::pair<const char*, int>> entries) {
    List map;
    for (const auto& [path, version] : entries) map.emplace(path, std::make_pair(version, std::string(path)));
    return map;
}

// A remote entry is fetched when its version is higher than the local one, when the versions match
// but the file is not on disk, or when its version is 0, which marks a removal. An entry found
// only in the local list is left out, and so is a lower remote version whose file exists
// (older.txt, 1 against 3).
TEST(MCFilePatchHelper, CompareFetchesWhatRoseIsMissingOrIsRemoved) {
    kit::TempDataRoot root;
    // same.txt and same_missing.txt both stand at 1 against 1; that only the first is written here
    // is all that sets them apart.
    root.WriteFile("same.txt", "x");
    root.WriteFile("older.txt", "x");
    root.WriteFile("dir/nested.txt", "x");
    const List remote = MapOf({{"rose.txt", 2},
                               {"same.txt", 1},
                               {"same_missing.txt", 1},
                               {"older.txt", 1},
                               {"dir/nested.txt", 4},
                               {"removed.txt", 0},
                               {"removed_unknown.txt", 0},
                               {"new.txt", 5}});
    const List local = MapOf({{"rose.txt", 1},
                              {"same.txt", 1},
                              {"same_missing.txt", 1},
                              {"older.txt", 3},
                              {"dir/nested.txt", 4},
                              {"removed.txt", 1},
                              {"local_only.txt", 1}});
    List fetch;
    MCFilePatchHelper::Compare(remote, local, root.Path(), fetch);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& [path, entry] : fetch) got.emplace_back(path, entry.first);
    // The map is walked in path order, so the expected entries have to be written in sorted order.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"new.txt", 5}, {"removed.txt", 0}, {"removed_unknown.txt", 0}, {"rose.txt", 2},
                       {"same_missing.txt", 1}}));
}

class FilePatch : public ::testing::Test {
protected:
    const std::string kBase = "/kavel/patch/";
    // The program folder has to be the one root made, because the tests prepare and check through
    // root what the helper does in folder. The helper is given the address of owner and is
    // declared after it, so it is destroyed first.
    void SetUp() override {
        MCPath::GetProgramFolder(folder, 0);
        helper.SetPaths(kBase, folder);
        helper.SetOwner(&owner, enginekit::RecordProgress);
    }
    void ServeList(const std::vector<std::pair<std::string, int>>& files) {
        server.ServeFile(kBase + "filepatchlist.xml", kit::FilePatchListXml(files));
    }
    // A parse error is recorded without ending the test and the entries read so far are returned,
    // so callers check the size before indexing.
    std::vector<patchfmt::FilePatchEntry> LocalList() {
        std::vector<patchfmt::FilePatchEntry> entries;
        std::string error;
        EXPECT_TRUE(patchfmt::LoadFilePatchList(root.Path() + "/filepatchlist.xml", entries, error)) << error;
        return entries;
    }

    kit::TempDataRoot root;
    kit::HttpTestServer server;
    enginekit::RecordingOwner owner;
    std::string folder;
    MCFilePatchHelper helper;
};

TEST_F(FilePatch, RunFetchesDeletesAndKeepsTheServersList) {
    const std::vector<std::pair<std::string, int>> remote = {
        {"keep.txt", 1}, {"old.txt", 2}, {"gone.txt", 0}, {"nothere.txt", 0},
        {"launcher.dll", 3}, {"sub/launcher.dll", 1}, {"New/Deep/File.bin", 1}};
    // Against this local list keep.txt is level at 1, old.txt is behind, gone.txt is due for
    // removal, and the others are unknown.
    root.WriteFile("filepatchlist.xml", kit::FilePatchListXml({{"keep.txt", 1}, {"old.txt", 1}, {"gone.txt", 1}}));
    root.WriteFile("keep.txt", "kept");
    root.WriteFile("old.txt", "old");
    root.WriteFile("gone.txt", "bye");
    ServeList(remote);
    // With pieces of at most 2048 bytes, 5000 bytes need at least three, for instance 2048 + 2048
    // + 904.
    const std::string big(5000, 'q');
    server.ServeFile(kBase + "old.txt", "new text");
    server.ServeFile(kBase + "launcher.dll", "library");
    server.ServeFile(kBase + "sub/launcher.dll", "sub library");
    // The request goes out in lower case, while the file on disk keeps the spelling of the list,
    // New/Deep/File.bin.
    server.ServeFile(kBase + "new/deep/file.bin", big);

    ASSERT_TRUE(helper.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(helper.LoadLists());
    // Seven remote entries less keep.txt, whose version matches and whose file exists.
    EXPECT_EQ(helper.FetchMap().size(), 6u);
    auto start = std::chrono::steady_clock::now();
    helper.Signal();
    helper.WaitIdle();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(helper.IsBusy());

    EXPECT_EQ(root.ReadFile("keep.txt"), "kept");
    EXPECT_EQ(root.ReadFile("old.txt"), "new text");
    EXPECT_FALSE(root.Exists("gone.txt"));
    // Only launcher.dll directly in the program folder is put aside under the .new name. The one
    // in sub is replaced in place, so the whole relative path decides, not the file name.
    EXPECT_FALSE(root.Exists("launcher.dll"));
    EXPECT_EQ(root.ReadFile("launcher.dll.new"), "library");
    EXPECT_EQ(root.ReadFile("sub/launcher.dll"), "sub library");
    EXPECT_FALSE(root.Exists("sub/launcher.dll.new"));
    EXPECT_TRUE(root.ReadFile("New/Deep/File.bin") == big);
    // nothere.txt was marked for removal but never existed, and that is no error.
    EXPECT_EQ(helper.LastError(), "");
    auto saved = LocalList();
    ASSERT_EQ(saved.size(), remote.size());
    for (size_t i = 0; i < remote.size(); ++i) {
        EXPECT_EQ(saved[i].path, remote[i].first);
        EXPECT_EQ(saved[i].version, remote[i].second);
    }
    // Pieces of at most 2048 bytes, each reported once.
    uint64_t bigSum = 0;
    for (const auto& p : owner.progress)
        if (std::string(p.name) == "New/Deep/File.bin") {
            EXPECT_LE(p.chunk, 2048u);
            // In this helper done repeats the size of the piece and is no running total, so the
            // file's size comes from adding up the chunks.
            EXPECT_EQ(p.done, p.chunk);
            bigSum += p.chunk;
        }
    EXPECT_EQ(bigSum, big.size());
    auto codes = owner.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 0u);
    // The four are old.txt, both launcher.dll files and File.bin; the two removals do not report
    // this code.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), uintptr_t(1)), 4);  // downloads only
    EXPECT_EQ(std::count(codes.begin(), codes.end(), uintptr_t(3)), 3);  // all but launcher.dll
}

TEST_F(FilePatch, FailedDownloadKeepsTheOldFileAndGoesOn) {
    root.WriteFile("a.txt", "old a");
    ServeList({{"a.txt", 2}, {"b.txt", 1}});
    server.SetResponse(404, "");
    server.ServeFile(kBase + "b.txt", "bee");
    ASSERT_TRUE(helper.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(helper.LoadLists());
    helper.Signal();
    helper.WaitIdle();
    EXPECT_EQ(root.ReadFile("a.txt"), "old a");
    EXPECT_EQ(root.ReadFile("b.txt"), "bee");
}

// One connection serves all five attempts: a path climbing out of the folder, an absolute path,
// XML that breaks off, an empty body and at last a 404. A refused list must leave the fetch map
// empty, so nothing from it can be run.
TEST_F(FilePatch, ListsThatCannotBeTrustedAreRefused) {
    ASSERT_TRUE(helper.Connect("127.0.0.1", server.Port()));
    for (const std::string& xml :
         {kit::FilePatchListXml({{"../outside.txt", 1}}), kit::FilePatchListXml({{"/etc/passwd", 1}}),
          std::string("<files><file version=\"1\" path=\"a\""), std::string()}) {
        server.ServeFile(kBase + "filepatchlist.xml", xml);
        EXPECT_FALSE(helper.LoadLists()) << xml;
        EXPECT_TRUE(helper.FetchMap().empty());
    }
    server.RemoveFile(kBase + "filepatchlist.xml");
    server.SetResponse(404, "");
    EXPECT_FALSE(helper.LoadLists());
    // Nothing to do still waits the half second.
    auto start = std::chrono::steady_clock::now();
    helper.WaitIdle();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

}  // namespace
