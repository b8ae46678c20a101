// The patch engine against a patch server on the loopback HTTP server, serving an env folder made
// by the test kit's patch-file writers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Patch/MCHTTPHelper.h"
#include "Launcher/Patch/LauncherTamFileSystem.h"
#include "Launcher/Patch/MCINILoader.h"
#include "Launcher/Patch/PatchFormats.h"
#include "EngineKit.h"
#include "app/base/TamFileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/TestKit.h"

namespace {

using enginekit::CountRequests;
using enginekit::RecordingOwner;
using enginekit::WaitFor;

// The bytes depend only on the position and the seed, so a test can build the same contents again,
// and a shorter pattern is the start of a longer one with that seed. The blocks alternate every
// 512 bytes beginning with noise, so Pattern(100) is noise throughout, and byte 512 is the first
// of a run: 512 % 7 is 1, which gives 'b'.
std::string Pattern(size_t n, int seed = 1) {
    std::string s(n, '\0');
    // The xorshift state must not start at 0, because it would then stay 0 and the noise would be
    // constant.
    uint32_t x = 2463534242u + seed;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Half noise, half runs: blocks that compress a little and some that do not.
        s[i] = (i / 512) % 2 ? static_cast<char>('a' + i % 7) : static_cast<char>(x);
    }
    return s;
}

// Compares file contents without printing them.
::testing::AssertionResult Same(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    // When one string is the beginning of the other, the loop ends at the shorter length, and that
    // length is the offset reported.
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return ::testing::AssertionFailure() << got.size() << " bytes instead of " << want.size() << ", first difference at "
                                         << at;
}

// Any length other than four bytes gives 0xFFFFFFFF, so a damaged file cannot pass for the version
// 0 that several tests expect.
uint32_t VersionOnDisk(const kit::TempDataRoot& root) {
    std::string bytes = root.ReadFile("version.dat");
    if (bytes.size() != 4) return 0xFFFFFFFFu;
    return patchfmt::GetU32(reinterpret_cast<const uint8_t*>(bytes.data()));
}

class PatchEngine : public ::testing::Test {
protected:
    // A test fills patch, publishes it with Serve, reads the list into records, hands these to the
    // engine and calls Run. Serve has to come after the changes to patch that the server is meant
    // to show. Where the version on disk is checked after a finished run, serverVersion must be
    // set before Run, because OnComplete stores whatever it holds at that moment.
    const std::string kBase = "/kavel/patch";

    void SetUp() override {
        // The version store is shared by the whole process. Dropping it first makes Init work on
        // version.dat in this test's own folder instead of carrying over an earlier test's
        // version.
        DeleteVersionStore();
        ASSERT_TRUE(GetVersionStore()->Init([this](std::string& address, std::string& remote, int& port) {
            address = "127.0.0.1";
            remote = kBase + "/";
            port = server.Port();
            return true;
        }));
        MCPath::GetProgramFolder(folder, 0);
        engine = std::make_unique<MCHTTPHelper>();
        engine->SetPaths(kBase + "/", folder);
        engine->SetOwner(&owner, enginekit::RecordProgress);
        // The list readers need an open connection too, so the engine is started here, before any
        // run is asked for.
        ASSERT_TRUE(StartEngine());
    }
    void TearDown() override {
        // The engine goes before the store, since a completion that still came in would call
        // GetVersionStore.
        engine.reset();
        DeleteVersionStore();
    }

    // The window's completion: the version the run was for becomes the local one.
    static void OnComplete(void* value) {
        auto* self = static_cast<PatchEngine*>(value);
        // The version is stored before the count goes up. Run returns as soon as it sees the
        // higher count, and the tests then read version.dat at once.
        GetVersionStore()->SetVersion(self->serverVersion);
        ++self->completions;
    }
    // Starts the transfer thread as the worker does (closing an earlier connection first).
    bool StartEngine() {
        engine->Close();
        return engine->Start("127.0.0.1", nullptr, nullptr, server.Port(), OnComplete, this);
    }
    // One run: true when it completed, false when it stopped.
    bool Run() {
        // The count is taken before Signal, because a short run could finish before the wait
        // begins and would then go unnoticed.
        int before = completions;
        engine->Signal();
        // A stopped run ends the engine's thread, so a test calls StartEngine before it tries
        // again. After a completed run the thread is still there and another Signal is enough. If
        // neither happens in time, the failure is recorded and the count below gives false.
        EXPECT_TRUE(WaitFor([&] { return completions > before || !engine->IsRunning(); }));
        return completions > before;
    }
    // Request targets carry the base path, while the keys of patch.Objects() do not; this turns
    // one into the other.
    std::string Object(const std::string& name) const { return kBase + "/" + name; }

    kit::TempDataRoot root;
    kit::HttpTestServer server;
    kit::PatchServerFolder patch;
    RecordingOwner owner;
    std::string folder;
    std::unique_ptr<MCHTTPHelper> engine;
    // Raised by the engine's completion call while Run polls it, hence atomic.
    std::atomic<int> completions{0};
    uint32_t serverVersion = 0;
};

// Covers three sizes, a file that replaces an old one and two that are new. The records are
// checked before the run, when hero.dds is out of date, and after it, when each one must count as
// current.
TEST_F(PatchEngine, PerFileRunPlacesEveryChangedFileAndReportsEachStep) {
    const uint64_t when = kit::FileTimeOf(1700000000) + 1234567;  // not on a whole second
    const std::string hero = Pattern(5000), readme = "hello", map = Pattern(70000, 2);
    patch.AddFile("data/char/hero.dds", hero, 7, when);
    patch.AddFile("readme.txt", readme, 7, when);
    patch.AddFile("Maps/World/Big.map", map, 7, when);
    patch.SetListVersion(7);
    enginekit::Serve(server, patch, kBase);
    root.WriteFile("data/char/hero.dds", "old hero");

    std::vector<MCXMLFile> list;
    uint32_t listVersion = 0;
    ASSERT_TRUE(engine->ReadAutoList("fileinfo.lst", list, listVersion));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(listVersion, 7u);
    EXPECT_FALSE(engine->IsFileCurrent(list[0]));

    engine->SetAutoList(list);
    serverVersion = listVersion;
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Run());

    EXPECT_TRUE(Same(root.ReadFile("data/char/hero.dds"), hero));
    EXPECT_EQ(root.ReadFile("readme.txt"), readme);
    // The folders are made as the record writes them; the pack set names the file in lower case.
    EXPECT_TRUE(Same(root.ReadFile("Maps/World/big.map"), map));
    for (const char* gone : {"hero.dds.new", "readme.txt.new", "Big.map.new", "down.log"}) EXPECT_FALSE(root.Exists(gone)) << gone;
    for (const MCXMLFile& r : list) EXPECT_TRUE(engine->IsFileCurrent(r)) << r.local.File();
    EXPECT_EQ(VersionOnDisk(root), 7u);
    EXPECT_EQ(owner.StopReason(), -1);

    // Code 0 opens the run, code 1 comes once for each file and code 4 closes it.
    EXPECT_EQ(owner.Codes(), (std::vector<uintptr_t>{0, 1, 1, 1, 4}));
    std::vector<std::string> texts;
    for (const auto& m : owner.Messages())
        if (m.code == 1) texts.push_back(m.text);
    // The last number counts the files from 1. The 7 is the list's version and also the version of
    // each file here.
    EXPECT_EQ(texts, (std::vector<std::string>{"rp.7.1", "rp.7.2", "rp.7.3"}));
    // Per file, the pieces add up to the file and the last report reaches the package's size.
    for (size_t i = 0; i < list.size(); ++i) {
        uint64_t sum = 0;
        const MCTransferProgress* last = nullptr;
        // Progress reports number the files from 1, while list starts at 0.
        for (size_t k = 0; k < owner.progress.size(); ++k)
            if (owner.progress[k].index == int(i + 1)) {
                sum += owner.progress[k].chunk;
                last = &owner.progress[k];
                EXPECT_EQ(owner.progressNames[k], list[i].local.File());
            }
        ASSERT_NE(last, nullptr);
        // Two scales meet here: the chunks add up to the size of the unpacked file, while total
        // and done are measured against the package. Setting the chunk sum against total would
        // therefore be wrong.
        EXPECT_EQ(sum, list[i].local.size);
        EXPECT_EQ(last->total, list[i].pack.size);
        EXPECT_EQ(last->done, list[i].pack.size);
    }
    // The record says Maps/World/Big.map, but the object is requested in lower case, and only
    // once.
    EXPECT_EQ(CountRequests(server, Object("maps/world/big.map.pak")), 1u);
}

// The fourth of five packages is taken away, so the first run places three files and stops. The
// log it leaves behind lets the second run go on from there.
TEST_F(PatchEngine, InterruptedRunTransfersOnlyTheRemainingFilesNextTime) {
    std::vector<std::string> contents;
    for (int i = 0; i < 5; ++i) {
        contents.push_back(Pattern(3000 + i * 100, i));
        patch.AddFile("data/f" + std::to_string(i) + ".bin", contents.back(), 4);
    }
    patch.SetListVersion(4);
    enginekit::Serve(server, patch, kBase);
    const std::string fourth = Object("data/f3.bin.pak");
    const std::string fourthBytes = patch.Objects().at("data/f3.bin.pak");
    server.RemoveFile(fourth);
    server.SetResponse(404, "");

    std::vector<MCXMLFile> list;
    ASSERT_TRUE(engine->ReadAutoList("fileinfo.lst", list, serverVersion));
    engine->SetAutoList(list);
    ASSERT_TRUE(StartEngine());
    EXPECT_FALSE(Run());
    EXPECT_EQ(owner.StopReason(), kPatchStopFailed);
    // The missing package is asked for as often as the engine allows before the run is given up.
    EXPECT_EQ(CountRequests(server, fourth), size_t(MCHTTPHelper::kFileAttempts));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(root.ReadFile("data/f" + std::to_string(i) + ".bin"), contents[i]));
    // Files are handled in list order, so the fifth was not begun when the fourth failed, although
    // the server has it.
    EXPECT_FALSE(root.Exists("data/f3.bin"));
    EXPECT_FALSE(root.Exists("data/f4.bin"));
    // Each placed file leaves one record of 196 bytes, so three files make 588. The next run
    // learns from this log what it can skip.
    EXPECT_EQ(root.ReadFile("down.log").size(), 3u * 196u);
    // The version moves only with a finished run.
    EXPECT_EQ(VersionOnDisk(root), 0u);

    server.ServeFile(fourth, fourthBytes);
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Run());
    // The server counts requests over both runs, so a total of 1 shows that the second run did not
    // ask for these files again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CountRequests(server, Object("data/f" + std::to_string(i) + ".bin.pak")), 1u);
    EXPECT_EQ(CountRequests(server, Object("data/f4.bin.pak")), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Same(root.ReadFile("data/f" + std::to_string(i) + ".bin"), contents[i]));
    // The log goes away with the finished run; if it stayed, a later run could skip files that
    // have changed since.
    EXPECT_FALSE(root.Exists("down.log"));
    EXPECT_EQ(VersionOnDisk(root), 4u);
}

// The package arrives complete and with its right length, and only its contents are damaged. The
// new file must be unpacked and checked before the old one is touched.
TEST_F(PatchEngine, DamagedPackageIsRefusedAndTheOldFileKept) {
    patch.AddFile("data/a.bin", Pattern(9000), 3);
    patch.SetListVersion(3);
    std::string damaged = patch.Objects().at("data/a.bin.pak");
    damaged[36 + 12 + 40] ^= 0x5A;  // inside the first block's zlib stream
    // The object is replaced before Serve publishes the folder; afterwards the server would still
    // hand out the intact package.
    patch.SetObject("data/a.bin.pak", damaged);
    enginekit::Serve(server, patch, kBase);
    root.WriteFile("data/a.bin", "old contents");
    // Starting from 2 tells an untouched version apart both from the 0 of a new store and from the
    // 3 of the list.
    ASSERT_TRUE(GetVersionStore()->SetVersion(2));

    std::vector<MCXMLFile> list;
    ASSERT_TRUE(engine->ReadAutoList("fileinfo.lst", list, serverVersion));
    engine->SetAutoList(list);
    ASSERT_TRUE(StartEngine());
    EXPECT_FALSE(Run());
    EXPECT_EQ(owner.StopReason(), kPatchStopFailed);
    EXPECT_EQ(root.ReadFile("data/a.bin"), "old contents");
    EXPECT_EQ(VersionOnDisk(root), 2u);
    EXPECT_EQ(completions, 0);
}

// Running out of attempts and losing the server are reported as different stop reasons. The
// package is missing here, but the failed reconnect ends the run, so its reason is the one
// expected.
TEST_F(PatchEngine, FailedReconnectStopsTheRunWithItsOwnReason) {
    patch.AddFile("a.bin", Pattern(100), 2);
    enginekit::Serve(server, patch, kBase);
    std::vector<MCXMLFile> list;
    ASSERT_TRUE(engine->ReadAutoList("fileinfo.lst", list, serverVersion));
    server.RemoveFile(Object("a.bin.pak"));
    server.SetResponse(404, "");
    engine->SetAutoList(list);
    // Every connection so far has been served (the list's answer came last); then: request,
    // reconnect, request, reconnect, request, and the third reconnect finds nobody.
    server.CloseAfter(5);
    EXPECT_FALSE(Run());
    EXPECT_EQ(owner.StopReason(), kPatchStopReconnect);
    EXPECT_EQ(CountRequests(server, Object("a.bin.pak")), 3u);
}

// Reading a flag or a list needs a connection but no run, so no Signal is sent in this test.
TEST_F(PatchEngine, DownloadFlagAndListFailures) {
    struct Case {
        const char* body;
        bool allows;
    };
    // The flag's text is compared with regard to case: "y" allows the download and "Y" does not.
    // An empty body counts as no.
    for (const Case& c : {Case{"yes", true}, Case{"y", true}, Case{"Y", false}, Case{"no", false}, Case{"", false}}) {
        server.ServeFile("/flags/kavel/env/downloadflag.lst", c.body);
        ASSERT_TRUE(engine->Start("127.0.0.1", nullptr, nullptr, server.Port(), nullptr, nullptr));
        // The path is given with capitals but served in lower case, so the engine has to lower it
        // before asking.
        EXPECT_EQ(engine->CheckDownloadFlag("/Flags/Kavel"), c.allows) << c.body;
        engine->Close();
    }
    // The loop closed its last connection, so a new one is needed for the requests that follow.
    ASSERT_TRUE(StartEngine());
    server.RemoveFile("/flags/kavel/env/downloadflag.lst");
    server.SetResponse(404, "");
    EXPECT_FALSE(engine->CheckDownloadFlag("/flags/kavel"));

    // A list one byte short is refused, shown to the player, and leaves the list empty.
    patch.AddFile("a.bin", "abc", 2);
    std::string list = patch.Objects().at("env/fileinfo.lst");
    server.ServeFile(Object("env/fileinfo.lst"), list.substr(0, list.size() - 1));
    kit::MessageBoxRecorder boxes;
    // Two leftover records go in, so the empty list afterwards shows that the failed read cleared
    // them.
    std::vector<MCXMLFile> records(2);
    uint32_t version = 0;
    EXPECT_FALSE(engine->ReadAutoList("fileinfo.lst", records, version));
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("failed to"), std::string::npos) << boxes.Boxes()[0].text;

    // The other readers fail silently and never touch a list that holds entries.
    std::vector<uint32_t> versions{1};
    size_t before = server.Requests().size();
    EXPECT_FALSE(engine->ReadVersionList("versioninfo.lst", versions));
    EXPECT_EQ(server.Requests().size(), before);
    versions.clear();
    EXPECT_FALSE(engine->ReadVersionList("versioninfo.lst", versions));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    patch.SetVersions({10, 20, 30});
    server.ServeFile(Object("env/versioninfo.lst"), patch.Objects().at("env/versioninfo.lst"));
    ASSERT_TRUE(engine->ReadVersionList("versioninfo.lst", versions));
    EXPECT_EQ(versions, (std::vector<uint32_t>{10, 20, 30}));
}

TEST_F(PatchEngine, CloseDuringARunStopsItWithoutAMessage) {
    patch.AddFile("slow.bin", Pattern(20000, 7), 2);
    enginekit::Serve(server, patch, kBase);
    std::vector<MCXMLFile> list;
    ASSERT_TRUE(engine->ReadAutoList("fileinfo.lst", list, serverVersion));
    server.SetPieceSize(16);  // over a second for the whole package
    engine->SetAutoList(list);
    engine->Signal();
    // The first request was for the list, so the second one means that the transfer of the package
    // has begun. Closing sooner could miss the run altogether.
    ASSERT_TRUE(server.WaitForRequests(2, 3000));
    auto start = std::chrono::steady_clock::now();
    engine->Close();
    // Close must break off the transfer instead of waiting for the rest of the package, which
    // would take longer than this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // A value of -1 means that no stop was reported: closing on purpose is not a failure to show
    // to the player.
    EXPECT_EQ(owner.StopReason(), -1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(root.Exists("slow.bin"));
    EXPECT_EQ(VersionOnDisk(root), 0u);
}

// Init makes version.dat with four zero bytes when there is none, and asks the lookup for the
// address, path and port.
TEST(MCINILoader, VersionFileIsCreatedKeptAndSaved) {
    kit::TempDataRoot root;
    MCINILoader store;
    int lookups = 0;
    auto lookup = [&](std::string& address, std::string& remote, int& port) {
        ++lookups;
        address = "patch.example";
        remote = "/kavel/";
        port = 8080;
        return true;
    };
    ASSERT_TRUE(store.Init(lookup));
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(store.GetVersion(), 0u);
    EXPECT_EQ(root.ReadFile("version.dat"), std::string(4, '\0'));
    EXPECT_EQ(store.GetHostAddress(), "patch.example");
    EXPECT_EQ(store.GetPort(), 8080);
    // A null address leaves the current one in place.
    store.SetHostAddress(nullptr);
    EXPECT_EQ(store.GetHostAddress(), "patch.example");
    store.SetHostAddress("other.example");
    EXPECT_EQ(store.GetHostAddress(), "other.example");

    ASSERT_TRUE(store.SetVersion(0x01020304));
    // The version is stored with its lowest byte first. The length is given so that the comparison
    // covers exactly four bytes.
    EXPECT_EQ(root.ReadFile("version.dat"), std::string("\x04\x03\x02\x01", 4));
    MCINILoader again;
    // A lookup that fails makes Init return false, yet the version has been read from the file by
    // then and can be used.
    EXPECT_FALSE(again.Init([](std::string&, std::string&, int&) { return false; }));
    EXPECT_EQ(again.GetVersion(), 0x01020304u);  // an existing file is kept
    // A short file counts as missing and starts over at 0.
    root.WriteFile("version.dat", "\x07");
    MCINILoader fresh;
    ASSERT_TRUE(fresh.Init(lookup));
    EXPECT_EQ(fresh.GetVersion(), 0u);
    EXPECT_EQ(root.ReadFile("version.dat"), std::string(4, '\0'));
}

// What the game's own reader finds below the root.
std::string GameRead(const kit::TempDataRoot& root, const std::string& path) {
    // A new file system is opened for every call, so it reads the archives as they are on disk now
    // and not as they were before the engine changed them.
    CTamFileSystem fs(true, true, (root.Path() + "/").c_str(), false);
    TamFileHandle* h = fs.Open((root.Path() + "/" + path).c_str());
    if (!h) return "<missing>";
    // An empty file is returned without a Read. The words in angle brackets match none of the
    // contents the tests write, so a failure cannot look like a file.
    std::string out(size_t(fs.GetSize(h)), '\0');
    const bool ok = out.empty() || fs.Read(h, out.data(), int32_t(out.size()));
    fs.Close(h);
    return ok ? out : "<unreadable>";
}

// The archive covers data\char\, so a record for data/char/hero.dds belongs inside char.pak even
// though it is written with the other slash. Archive and tam.cfg must be written before SetPaths
// is called again, or the engine would know nothing of them.
TEST_F(PatchEngine, FilesInsideAnArchiveArePlacedAndRemovedThere) {
    kit::ArchiveSet archives(root);
    auto& pack = archives.Add("data\\char\\", "char.pak");
    pack.AddFile("hero.dds", std::string("old hero"));
    pack.AddFile("sub\\arm.dds", std::string("arm"));
    archives.Write();
    engine->SetPaths(kBase + "/", folder);  // the pack set reads tam.cfg as it is now

    const std::string hero = Pattern(3000, 6);
    patch.AddFile("data/char/hero.dds", hero, 9);
    enginekit::Serve(server, patch, kBase);
    std::vector<MCXMLFile> list;
    ASSERT_TRUE(engine->ReadAutoList("fileinfo.lst", list, serverVersion));
    EXPECT_FALSE(engine->IsFileCurrent(list[0]));
    engine->SetAutoList(list);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Same(GameRead(root, "data\\char\\hero.dds"), hero));
    EXPECT_FALSE(root.Exists("data/char/hero.dds"));  // inside the archive, not beside it
    EXPECT_TRUE(engine->IsFileCurrent(list[0]));

    // The full path with the program folder is expected here, unlike the relative names in the
    // lists.
    EXPECT_TRUE(engine->DeleteFileInSet(folder + "\\data\\char\\sub\\arm.dds"));
    EXPECT_EQ(GameRead(root, "data\\char\\sub\\arm.dds"), "<missing>");
    // Paths that leave the game folder are not the engine's to remove.
    root.WriteFile("keep.txt", "k");
    EXPECT_FALSE(engine->DeleteFileInSet(folder + "\\..\\" + "x.txt"));
    EXPECT_FALSE(engine->DeleteFileInSet("/etc/hostname"));
    // A loose file that lies in no archive is removed by the same call.
    EXPECT_TRUE(engine->DeleteFileInSet(folder + "\\keep.txt"));
    EXPECT_FALSE(root.Exists("keep.txt"));
}

// ---- Manual packages ----

class ManualPatch : public PatchEngine {
protected:
    // Call this after the packages have been added or altered, because it publishes them before it
    // reads the list. The list's version is dropped and serverVersion stays 0, so a completed
    // manual run stores 0; the version reached is checked through the owner's messages instead.
    std::vector<SManualEntry> ReadEntries() {
        enginekit::Serve(server, patch, kBase);
        std::vector<SManualEntry> entries;
        uint32_t listVersion = 0;
        EXPECT_TRUE(engine->ReadManualList("manualinfo.lst", entries, listVersion));
        return entries;
    }
};

TEST_F(ManualPatch, CutDownloadResumesAndThePackageIsApplied) {
    const std::string x = Pattern(6000), y = Pattern(100, 3);
    patch.AddManualPackage("Patch_0002.mrp", 1, 2, {{"data/x.txt", x}, {"y.bin", y}});
    auto entries = ReadEntries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string object = Object("manual_patch/patch_0002.mrp");
    // The connection ends after 3000 bytes. Less the 16 of the header that leaves 2984, which
    // holds two whole pieces of 1024; the remaining 936 bytes are not kept, so the next request
    // starts at 16 + 2048 = 2064.
    server.CutFile(object, 3000);
    engine->SetManualList(entries);
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Run());

    EXPECT_TRUE(Same(root.ReadFile("data/x.txt"), x));
    EXPECT_TRUE(Same(root.ReadFile("y.bin"), y));
    EXPECT_FALSE(root.Exists("Patch_0002.mrp"));
    EXPECT_FALSE(root.Exists("patch_0002.log"));
    // The second request asks for the rest of what the first left on disk.
    auto requests = server.Requests();
    std::vector<std::string> ranges;
    for (const auto& r : requests)
        if (r.target == object) ranges.push_back(r.Header("Range"));
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    EXPECT_EQ(ranges[1], "bytes=2064-");  // the header and two whole 1024-byte pieces

    auto codes = owner.Codes();
    EXPECT_EQ(codes.front(), 7u);
    EXPECT_EQ(codes.back(), 15u);
    std::vector<std::string> texts;
    uint32_t reached = 0;
    // Code 11 comes once for each file in the package and counts from 0, where the per-file run
    // counts from 1. Code 14 carries the version that the package leads to, 2 here.
    for (const auto& m : owner.Messages()) {
        if (m.code == 11) texts.push_back(m.text);
        if (m.code == 14) reached = m.value;
        if (m.code == 8) EXPECT_EQ(m.text, "Patch_0002.mrp");
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"rp.1.0", "rp.1.1"}));
    EXPECT_EQ(reached, 2u);
}

// The length gives nothing away, so the damage shows only when the digest of the whole package is
// checked. That has to happen before the first file is unpacked, or x.txt would already be
// changed.
TEST_F(ManualPatch, PackageFailingItsDigestIsRefusedAndNothingChanges) {
    patch.AddManualPackage("p.mrp", 1, 2, {{"data/x.txt", Pattern(4000)}});
    std::string bytes = patch.Objects().at("manual_patch/p.mrp");
    bytes[bytes.size() / 2] ^= 1;  // same size, other digest
    patch.SetObject("manual_patch/p.mrp", bytes);
    auto entries = ReadEntries();
    root.WriteFile("data/x.txt", "old");
    engine->SetManualList(entries);
    ASSERT_TRUE(StartEngine());
    EXPECT_FALSE(Run());
    EXPECT_EQ(owner.StopReason(), kPatchStopFailed);
    // Each attempt fetches the package again, since a file with the wrong digest is of no use for
    // resuming; the last one is deleted as well.
    EXPECT_EQ(CountRequests(server, Object("manual_patch/p.mrp")), size_t(MCHTTPHelper::kPackageAttempts));
    EXPECT_EQ(root.ReadFile("data/x.txt"), "old");
    EXPECT_FALSE(root.Exists("p.mrp"));
    // Code 14 would announce a new version, so it must not appear for a refused package.
    for (uintptr_t code : owner.Codes()) EXPECT_NE(code, 14u);
}

// A complete package left by an earlier run is checked and used without a request. Its log names
// a.txt as done, so "kept" stays although the package holds "AAAA" for it.
TEST_F(ManualPatch, VerifiedPackageOnDiskIsReusedAndLoggedEntriesSkipped) {
    const std::string b = Pattern(2500, 4);
    patch.AddManualPackage("p.mrp", 1, 5, {{"a.txt", "AAAA"}, {"b.txt", b}, {"Launcher.dll", "new library"}});
    auto entries = ReadEntries();
    root.WriteFile("p.mrp", patch.Objects().at("manual_patch/p.mrp"));
    root.WriteFile("p.log", kit::XmlFileBytes("a.txt", "", 4));
    root.WriteFile("a.txt", "kept");
    root.WriteFile("Launcher.dll", "old library");
    engine->SetManualList(entries);
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Run());
    EXPECT_EQ(CountRequests(server, Object("manual_patch/p.mrp")), 0u);
    EXPECT_EQ(root.ReadFile("a.txt"), "kept");
    EXPECT_TRUE(Same(root.ReadFile("b.txt"), b));
    // The launcher's library waits beside the old one for the restart.
    EXPECT_EQ(root.ReadFile("Launcher.dll"), "old library");
    // The waiting copy is named in lower case, although the package spells the file Launcher.dll.
    EXPECT_EQ(root.ReadFile("launcher.dll.new"), "new library");
    EXPECT_FALSE(root.Exists("p.mrp"));
    EXPECT_FALSE(root.Exists("p.log"));
}

TEST_F(ManualPatch, SixteenByteOrUnresumableLocalFilesAreFetchedWhole) {
    const std::string x = Pattern(3000, 5);
    patch.AddManualPackage("p.mrp", 1, 2, {{"x.txt", x}});
    auto entries = ReadEntries();
    const std::string object = Object("manual_patch/p.mrp");
    const std::string bytes = patch.Objects().at("manual_patch/p.mrp");

    // 16 bytes: checked, refused, fetched again from the start.
    root.WriteFile("p.mrp", bytes.substr(0, 16));
    engine->SetManualList(entries);
    ASSERT_TRUE(StartEngine());
    ASSERT_TRUE(Run());
    auto requests = server.Requests();
    ASSERT_EQ(CountRequests(server, object), 1u);
    // The package was the last thing asked for, so the newest request is the one to look at. No
    // Range header means it was fetched from the first byte.
    EXPECT_EQ(requests.back().Header("Range"), "");
    EXPECT_TRUE(Same(root.ReadFile("x.txt"), x));

    // A server that ignores the range answers the whole package: it is fetched again whole,
    // never appended to the part on disk.
    root.WriteFile("x.txt", "old");
    server.RemoveFile(object);
    // The plain 200 with the full body stands for a server that does not support ranges. Appending
    // it to the 500 bytes on disk would give a broken package.
    server.SetResponseFor("/manual_patch/p.mrp", 200, bytes);
    root.WriteFile("p.mrp", bytes.substr(0, 500));
    // The first run completed, so its thread takes another Signal, and the manual list set before
    // it is still in use.
    ASSERT_TRUE(Run());
    // One request comes from the first half of the test, one asks for the rest and is answered in
    // full, and one fetches the package whole.
    EXPECT_EQ(CountRequests(server, object), 3u);
    EXPECT_TRUE(Same(root.ReadFile("x.txt"), x));
}

// The package itself is intact, and only a name inside it points above the root. Neither the final
// name nor its .new form may appear there, and in.txt, which follows the refused entry, is not
// placed either.
TEST_F(ManualPatch, NamesInsideAPackageNeverLeaveTheGameFolder) {
    patch.AddManualPackage("p.mrp", 1, 2, {{"../escape.txt", "out"}, {"in.txt", "in"}});
    auto entries = ReadEntries();
    engine->SetManualList(entries);
    ASSERT_TRUE(StartEngine());
    EXPECT_FALSE(Run());
    EXPECT_EQ(owner.StopReason(), kPatchStopFailed);
    EXPECT_FALSE(MCPath::FileExists(root.Path() + "/../escape.txt"));
    EXPECT_FALSE(MCPath::FileExists(root.Path() + "/../escape.txt.new"));
    EXPECT_FALSE(root.Exists("in.txt"));
}

}  // namespace
