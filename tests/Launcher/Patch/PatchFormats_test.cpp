#include "Launcher/Patch/PatchFormats.h"
#include "support/LeBytes.h"
#include "support/PatchFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace patchfmt;

const uint8_t* U8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Pseudo(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    uint32_t x = seed;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = char((x >> 16) % 7);  // compressible, not trivial
    }
    return s;
}

kit::PatchRecord Record(const std::string& file, const std::string& packPath, uint32_t version) {
    kit::PatchRecord r;
    r.version = version;
    r.lastwrite = 0x01D5C1D0AABBCCDDull;
    r.localFile = file;
    r.localPath = "ignored";
    r.localSize = 1234;
    r.packFile = file + ".pak";
    r.packPath = packPath;
    r.packSize = 99;
    return r;
}

TEST(PatchLists, AutoListReadsEveryField) {
    const std::string bytes =
        kit::AutoListBytes(17, {Record("A.dds", "\\data\\char", 3), Record("b.txt", "/ui", 9), Record("c.bin", "", 1)});
    uint32_t listVersion = 0;
    std::vector<MCXMLFile> records;
    std::string error;
    ASSERT_TRUE(ParseAutoList(U8(bytes), bytes.size(), listVersion, records, error)) << error;
    EXPECT_EQ(listVersion, 17u);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, 4u);
    EXPECT_TRUE(records[0].IsPatchable());
    EXPECT_EQ(records[0].version, 3u);
    EXPECT_EQ(records[0].lastwrite, 0x01D5C1D0AABBCCDDull);
    EXPECT_EQ(records[0].local.File(), "A.dds");
    EXPECT_EQ(records[0].local.size, 1234u);
    EXPECT_EQ(records[0].pack.File(), "A.dds.pak");
    EXPECT_EQ(records[0].pack.Path(), "\\data\\char");
    EXPECT_EQ(records[0].pack.size, 99u);
    EXPECT_EQ(records[1].pack.Path(), "/ui");

    std::string installed;
    ASSERT_TRUE(InstalledPath("\\game", records[0], installed));
    EXPECT_EQ(installed, "\\game\\data\\char\\A.dds");
    ASSERT_TRUE(InstalledPath("\\game", records[1], installed));
    EXPECT_EQ(installed, "\\game\\ui\\b.txt");
    ASSERT_TRUE(InstalledPath("\\game", records[2], installed));
    EXPECT_EQ(installed, "\\game\\c.bin");
    EXPECT_EQ(PackageObjectName("http://h/Patch/", records[0]), "http://h/patch/data/char/a.dds.pak");
    EXPECT_EQ(PackageObjectName("http://h/Patch", records[2]), "http://h/patch/c.bin.pak");

    // A record written back is the one read, byte for byte.
    uint8_t raw[kRecordSize];
    records[1].Encode(raw);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), kRecordSize), kit::RecordBytes(Record("b.txt", "/ui", 9)));
}

TEST(PatchLists, BrokenListsAreRejectedWhole) {
    const std::string good = kit::AutoListBytes(1, {Record("a", "/d", 1), Record("b", "/d", 1)});
    const std::string array = kit::RecordBytes(Record("a", "/d", 1)) + kit::RecordBytes(Record("b", "/d", 1));
    const std::string zipped = kit::Zlib(array);
    const auto list = [&](const std::string& comment, int32_t count, uint32_t stored, uint32_t yield,
                          const std::string& block) {
        return kit::FileHeaderBytes(comment, 1) + kit::LeBytes().I32(count).Str() +
               kit::CompressInfoBytes(1, stored, yield) + block;
    };
    std::string badZlib = zipped;
    badZlib[badZlib.size() / 2] ^= 0x5A;
    // Comment right, bytes behind its zero not compared.
    std::string noisyHeader = good;
    std::memset(noisyHeader.data() + 17, 0x7F, 15);

    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"good", good, true},
        {"noise after the comment", noisyHeader, true},
        {"empty", "", false},
        {"wrong comment", list("Kavel Patch v1.1", 2, zipped.size(), array.size(), zipped), false},
        {"manual comment", list(kit::kManualPatchComment, 2, zipped.size(), array.size(), zipped), false},
        {"count 0", list(kit::kPatchComment, 0, zipped.size(), array.size(), zipped), false},
        {"count -1", list(kit::kPatchComment, -1, zipped.size(), array.size(), zipped), false},
        {"block one byte short", good.substr(0, good.size() - 1), false},
        {"block one byte long", good + "x", false},
        {"count beyond the block", list(kit::kPatchComment, 3, zipped.size(), array.size(), zipped), false},
        {"yield claimed larger", list(kit::kPatchComment, 2, zipped.size(), array.size() + 1, zipped), false},
        {"damaged stream", list(kit::kPatchComment, 2, zipped.size(), array.size(), badZlib), false},
        {"huge yield", list(kit::kPatchComment, 2, zipped.size(), 0xFFFFFFF0u, zipped), false},
        {"only a header", good.substr(0, 40), false},
        {"names leave the folder", kit::AutoListBytes(1, {Record("a", "\\..\\..\\etc", 1)}), false},
        {"file name with a folder", kit::AutoListBytes(1, {Record("..\\x", "/d", 1)}), false},
        {"drive path", kit::AutoListBytes(1, {Record("x", "c:\\windows", 1)}), false},
        {"folder without a leading separator", kit::AutoListBytes(1, {Record("x", "data", 1)}), false},
    };
    for (const Case& c : cases) {
        uint32_t v = 0;
        std::vector<MCXMLFile> records;
        std::string error;
        EXPECT_EQ(ParseAutoList(U8(c.bytes), c.bytes.size(), v, records, error), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_TRUE(records.empty()) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    // A stored (uncompressed) block is read as it is.
    const std::string stored = kit::AutoListBytes(5, {Record("a", "/d", 1)}, false);
    uint32_t v = 0;
    std::vector<MCXMLFile> records;
    std::string error;
    EXPECT_TRUE(ParseAutoList(U8(stored), stored.size(), v, records, error)) << error;
    EXPECT_EQ(records.size(), 1u);
}

TEST(PatchLists, ManualListAndDigests) {
    kit::ManualPackage a{100, 110, 5000, 4000, "patch_100.mrp", std::string(32, 'a')};
    kit::ManualPackage b{110, 120, 6000, 6001, "patch_110.mrp", ""};
    kit::ManualPackage c{120, 130, 7000, 0, "patch_120.mrp", std::string(31, 'b')};
    const std::string bytes = kit::ManualListBytes(130, {a, b, c});
    uint32_t listVersion = 0;
    std::vector<SManualEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseManualList(U8(bytes), bytes.size(), listVersion, entries, error)) << error;
    EXPECT_EQ(listVersion, 130u);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].fromVersion, 100u);
    EXPECT_EQ(entries[0].toVersion, 110u);
    EXPECT_EQ(entries[0].packageSize, 5000u);
    EXPECT_EQ(entries[0].displaySize, 4000u);
    EXPECT_EQ(entries[0].PackageName(), "patch_100.mrp");
    EXPECT_EQ(entries[0].Digest(), std::string(32, 'a'));
    EXPECT_EQ(entries[1].Digest(), "");  // none: size alone
    EXPECT_EQ(entries[2].Digest(), "");  // 31 characters: none either
    // The auto-list comment is refused here.
    const std::string wrong = kit::AutoListBytes(1, {Record("a", "/d", 1)});
    EXPECT_FALSE(ParseManualList(U8(wrong), wrong.size(), listVersion, entries, error));
    EXPECT_TRUE(entries.empty());

    std::string name;
    EXPECT_TRUE(CleanPackageName("patch_100.mrp\\", name));
    EXPECT_EQ(name, "patch_100.mrp");
    EXPECT_FALSE(CleanPackageName("..\\patch.mrp", name));
    EXPECT_FALSE(CleanPackageName("sub/patch.mrp", name));
    EXPECT_FALSE(CleanPackageName("", name));
    EXPECT_EQ(PackageLogName("Patch_100.MRP.mrp"), "patch_100.log");
}

TEST(PatchLists, VersionListFlagAndObjectNames) {
    std::vector<uint32_t> versions;
    std::string error;
    const std::string good = kit::VersionListBytes({5, 7, 9});
    ASSERT_TRUE(ParseVersionList(U8(good), good.size(), versions, error));
    EXPECT_EQ(versions, (std::vector<uint32_t>{5, 7, 9}));
    const std::string zero = kit::VersionListBytes({});
    EXPECT_FALSE(ParseVersionList(U8(zero), zero.size(), versions, error));
    const std::string shortList = good.substr(0, good.size() - 1);
    EXPECT_FALSE(ParseVersionList(U8(shortList), shortList.size(), versions, error));
    EXPECT_TRUE(versions.empty());
    const std::string huge = kit::LeBytes().U32(0xFFFFFFFFu).U32(1).Str();
    EXPECT_FALSE(ParseVersionList(U8(huge), huge.size(), versions, error));

    EXPECT_TRUE(DownloadFlagAllows(U8(std::string("yes")), 3));
    EXPECT_FALSE(DownloadFlagAllows(U8(std::string("Y")), 1));
    EXPECT_FALSE(DownloadFlagAllows(U8(std::string("y")), 0));

    EXPECT_EQ(ObjectName("http://H/Base/", "env", "FileInfo.lst"), "http://h/base/env/fileinfo.lst");
    EXPECT_EQ(ObjectName("http://h/base", "manual_patch", "P.mrp"), "http://h/base/manual_patch/p.mrp");
    EXPECT_EQ(ObjectName("http://h/base\\", "env", "x"), "http://h/base\\env/x");
}

// Reads a packaged file's payload from bytes into a real file; returns the file's bytes or "<fail>".
std::string Unpack(const kit::TempDataRoot& root, const std::string& payload, bool mrp, std::string& error) {
    MCMemorySource source(U8(payload), payload.size());
    MCFile out;
    if (!out.OpenWritable(root.Path() + "/out.new", false)) return "<open>";
    const bool ok = UnpackPayload(source, uint32_t(payload.size()), out, mrp, nullptr, error);
    out.Close();
    return ok ? root.ReadFile("out.new") : "<fail>";
}

TEST(Packages, PayloadBlocksRoundTripAndLimits) {
    kit::TempDataRoot root;
    const std::string contents = Pseudo(5000, 3);
    const kit::PatchRecord rec = Record("a.bin", "/d", 1);
    std::string error;
    EXPECT_EQ(Unpack(root, kit::PackagePayload(contents, rec, true), false, error), contents) << error;
    EXPECT_EQ(Unpack(root, kit::PackagePayload(contents, rec, false), false, error), contents) << error;
    EXPECT_EQ(Unpack(root, kit::PackagePayload("", rec, true), false, error), "") << error;
    // In a .mrp package every block must be compressed.
    EXPECT_EQ(Unpack(root, kit::PackagePayload(contents, rec, false), true, error), "<fail>");
    EXPECT_EQ(error, "Error CompressInfo Error!");

    const std::string header = kit::FileHeaderBytes(kit::kPatchComment, 1);
    const std::string trailer = kit::RecordBytes(rec);
    const std::string big(3000, 'q');
    const std::string bigZip = kit::Zlib(Pseudo(3200, 9));
    const std::string piece = kit::Zlib(std::string(100, 'z'));
    struct Case {
        const char* what;
        std::string payload;
    } bad[] = {
        {"block yields more than 2048", header + kit::BlockStream(big, false, 3000) + trailer},
        {"block stores more than 3072",
         header + kit::CompressInfoBytes(1, bigZip.size(), 2048) + bigZip + trailer},
        {"stored block with lengths that differ", header + kit::CompressInfoBytes(0, 10, 9) + std::string(10, 'x') + trailer},
        {"yield claimed wrong", header + kit::CompressInfoBytes(1, piece.size(), 99) + piece + trailer},
        {"block runs into the record",
         header + kit::CompressInfoBytes(1, piece.size() + 5, 100) + piece + trailer},
        {"partial block header", header + kit::BlockStream("abc") + std::string(5, '\0') + trailer},
        {"shorter than header and record", header + trailer.substr(1)},
    };
    for (const Case& c : bad) {
        EXPECT_EQ(Unpack(root, c.payload, false, error), "<fail>") << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A payload whose source ends early.
    const std::string full = kit::PackagePayload(contents, rec);
    MCMemorySource cut(U8(full), full.size() - 500);
    MCFile out;
    ASSERT_TRUE(out.OpenWritable(root.Path() + "/cut.new", false));
    EXPECT_FALSE(UnpackPayload(cut, uint32_t(full.size()), out, false, nullptr, error));
}

TEST(Packages, MrpEntriesUnpackAndSkip) {
    kit::TempDataRoot root;
    kit::MrpFile one{Record("one.bin", "/d1", 4), Pseudo(4100, 1)};
    kit::MrpFile two{Record("two.bin", "\\d2\\sub", 5), Pseudo(10, 2)};
    const std::string mrp = kit::MrpBytes({one, two});
    root.WriteFile("p.mrp", mrp);

    MCFile file;
    ASSERT_TRUE(file.OpenReadable(root.Path() + "/P.MRP"));
    MCFileSource source(file);
    MrpReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(source, mrp.size(), error)) << error;
    EXPECT_EQ(reader.EntryCount(), 2u);
    MCXMLFile record;
    uint32_t payload = 0;
    ASSERT_TRUE(reader.NextEntry(record, payload, error)) << error;
    EXPECT_EQ(record.local.File(), "one.bin");
    ASSERT_TRUE(reader.SkipEntry(error)) << error;
    ASSERT_TRUE(reader.NextEntry(record, payload, error)) << error;
    EXPECT_EQ(record.pack.Path(), "\\d2\\sub");
    EXPECT_EQ(record.version, 5u);
    MCFile out;
    ASSERT_TRUE(out.OpenWritable(root.Path() + "/two.new", false));
    ASSERT_TRUE(reader.UnpackEntry(out, error)) << error;
    out.Close();
    EXPECT_EQ(root.ReadFile("two.new"), two.contents);
    EXPECT_FALSE(reader.NextEntry(record, payload, error));

    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    } bad[] = {
        {"confirm code", kit::LeBytes().U32(0x4D525001).Str() + mrp.substr(4), "Error Confirm Code!"},
        {"count beyond the package", mrp.substr(0, 12) + kit::LeBytes().U32(1000).Str() + mrp.substr(16), nullptr},
        {"payload beyond the package", mrp.substr(0, mrp.size() - 2000), nullptr},
        {"entry leaves the folder",
         kit::MrpBytes({kit::MrpFile{Record("x.bin", "/../../etc", 1), "x"}}), nullptr},
    };
    for (const Case& c : bad) {
        MCMemorySource mem(U8(c.bytes), c.bytes.size());
        MrpReader r;
        bool ok = r.Open(mem, c.bytes.size(), error);
        while (ok && r.NextEntry(record, payload, error)) {
            MCFile sink;
            ASSERT_TRUE(sink.OpenWritable(root.Path() + "/sink.new", false));
            ok = r.UnpackEntry(sink, error);
        }
        EXPECT_FALSE(error.empty() || error == "no further entry") << c.what << ": " << error;
        if (c.error) EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(LocalFiles, VersionDatAndTransferLogs) {
    kit::TempDataRoot root;
    root.WriteFile("version.dat", kit::VersionDatBytes(0x01020304));
    uint32_t version = 0;
    ASSERT_TRUE(ReadVersionFile(root.Path() + "\\VERSION.DAT", version));
    EXPECT_EQ(version, 0x01020304u);
    ASSERT_TRUE(WriteVersionFile(root.Path() + "\\version.dat", 77));
    EXPECT_EQ(root.ReadFile("version.dat"), kit::VersionDatBytes(77));
    root.WriteFile("short.dat", std::string("abc"));
    EXPECT_FALSE(ReadVersionFile(root.Path() + "/short.dat", version));

    // 400 bytes: two records, the 8 bytes behind them ignored.
    root.WriteFile("down.log", kit::TransferLogBytes({{"a.dds", "/d"}, {"b.dds", "/e"}}, {10, 20}) + "12345678");
    std::vector<SXMLFILE> records;
    ASSERT_TRUE(ReadTransferLog(root.Path() + "/down.log", records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].File(), "b.dds");
    EXPECT_EQ(records[1].Path(), "/e");
    EXPECT_EQ(records[1].size, 20u);

    SXMLFILE c;
    c.SetFile("c.dds");
    c.SetPath("/f");
    c.size = 30;
    EXPECT_FALSE(TransferLogHas(records, c));
    ASSERT_TRUE(AppendTransferLog(root.Path() + "/down.log", c));
    EXPECT_EQ(root.ReadFile("down.log"),
              kit::TransferLogBytes({{"a.dds", "/d"}, {"b.dds", "/e"}, {"c.dds", "/f"}}, {10, 20, 30}));
    ASSERT_TRUE(ReadTransferLog(root.Path() + "/down.log", records));
    EXPECT_TRUE(TransferLogHas(records, c));
    // A record differing only in its size is another record.
    c.size = 31;
    EXPECT_FALSE(TransferLogHas(records, c));

    // A missing log is an empty one; appending creates it.
    ASSERT_TRUE(ReadTransferLog(root.Path() + "/none.log", records));
    EXPECT_TRUE(records.empty());
    ASSERT_TRUE(AppendTransferLog(root.Path() + "/logs/new.log", c));
    EXPECT_EQ(root.ReadFile("logs/new.log").size(), 196u);
}

TEST(LocalFiles, FilePatchList) {
    std::vector<FilePatchEntry> entries;
    std::string error;
    const std::string xml = kit::FilePatchListXml({{"data/a.txt", 3}, {"Data/a.txt", 4}, {"data/a.txt", 9}, {"x\\y.bin", 0}});
    ASSERT_TRUE(ParseFilePatchList(xml, entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, "data/a.txt");
    EXPECT_EQ(entries[0].version, 3);  // the first of the same path counts
    EXPECT_EQ(entries[1].path, "Data/a.txt");
    EXPECT_EQ(entries[2].version, 0);

    EXPECT_FALSE(ParseFilePatchList(kit::FilePatchListXml({{"../evil", 1}}), entries, error));
    EXPECT_FALSE(ParseFilePatchList(kit::FilePatchListXml({{"/etc/passwd", 1}}), entries, error));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(ParseFilePatchList("<files><file path=\"a\"/></files>", entries, error));
    EXPECT_FALSE(ParseFilePatchList("<nothing/>", entries, error));
    EXPECT_FALSE(ParseFilePatchList("<files><file", entries, error));

    kit::TempDataRoot root;
    const std::vector<FilePatchEntry> saved = {{"ui/b.xml", 12}, {"c.bin", 0}};
    ASSERT_TRUE(SaveFilePatchList(root.Path() + "\\filepatchlist.xml", saved));
    ASSERT_TRUE(LoadFilePatchList(root.Path() + "/FilePatchList.xml", entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "ui/b.xml");
    EXPECT_EQ(entries[0].version, 12);
    EXPECT_EQ(entries[1].path, "c.bin");
}

TEST(PatchServerKit, FolderBuildsListsThatReadBack) {
    kit::PatchServerFolder server;
    server.AddFile("data/char/Hero.dds", Pseudo(3000, 5), 7, kit::FileTimeOf(1600000000));
    server.AddManualPackage("patch_1.mrp", 1, 2, {{"ui/a.txt", "alpha"}, {"b.bin", Pseudo(9000, 6)}});
    server.SetVersions({1, 2});
    server.SetDownloadFlag("y");
    const auto objects = server.Objects();
    ASSERT_TRUE(objects.count("data/char/hero.dds.pak"));
    ASSERT_TRUE(objects.count("manual_patch/patch_1.mrp"));
    const std::string& list = objects.at("env/fileinfo.lst");
    uint32_t v = 0;
    std::vector<MCXMLFile> records;
    std::string error;
    ASSERT_TRUE(ParseAutoList(U8(list), list.size(), v, records, error)) << error;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(PackageObjectName("http://h/base/", records[0]), "http://h/base/data/char/hero.dds.pak");
    EXPECT_EQ(records[0].pack.size, objects.at("data/char/hero.dds.pak").size());

    std::vector<SManualEntry> manual;
    const std::string& mlist = objects.at("env/manualinfo.lst");
    ASSERT_TRUE(ParseManualList(U8(mlist), mlist.size(), v, manual, error)) << error;
    ASSERT_EQ(manual.size(), 1u);
    EXPECT_EQ(manual[0].packageSize, objects.at("manual_patch/patch_1.mrp").size());
    EXPECT_EQ(manual[0].Digest(), kit::Md5Hex(objects.at("manual_patch/patch_1.mrp")));

    struct Recorder {
        std::map<std::string, std::string> served;
        void SetResponseFor(const std::string& path, int status, const std::string& body) { served[path] = body; }
    } recorder;
    server.ServeOn(recorder, "/base/");
    EXPECT_EQ(recorder.served.size(), objects.size());
    EXPECT_EQ(recorder.served.at("/base/env/downloadflag.lst"), "y");
    EXPECT_EQ(recorder.served.at("/base/env/versioninfo.lst"), kit::VersionListBytes({1, 2}));
}

}  // namespace
