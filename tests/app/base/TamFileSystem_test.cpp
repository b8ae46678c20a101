/*
 * Exercises the archive-backed file system from configuration line to file bytes: parsing and
 * hashing first, then lookups, reads, seeks, use counts, eviction and start-up failures. Most
 * tests build archives in a temporary folder with kit::ArchiveSet, call Write(), construct a
 * CTamFileSystem on that folder and compare what comes back. The construction has to follow the
 * writing, because the constructor reads tam.cfg and checks the archives it names. Several tests
 * then alter the written files, before construction to test the start-up checks or after it to
 * test a later open or read.
 */
#include "app/base/TamFileSystem.h"
#include "platform/SystemError.h"
#include "support/ArchiveWriter.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills n bytes from a linear congruential sequence, so equal arguments give equal content and no
// test data has to be stored. The byte comes from bits 16 to 23 of the state, because the low bits
// of such a generator repeat after short periods. The unsigned arithmetic wraps by definition.
std::string Bytes(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

// Folds open, read and close into one string that can be compared with the expected content.
// Failures become the markers "<null>" and "<read failed>", so an empty file, which returns "",
// stays distinct from one that did not open. The handle is closed on both read outcomes; the use
// counts checked later depend on that.
std::string ReadAll(CTamFileSystem& fs, const std::string& path) {
    TamFileHandle* h = fs.Open(path.c_str());
    if (!h) return "<null>";
    std::string out(static_cast<size_t>(fs.GetSize(h)), '\0');
    // An empty file counts as read without calling Read, so this helper says nothing about reads
    // of zero bytes.
    const bool ok = out.empty() || fs.Read(h, out.data(), static_cast<int32_t>(out.size()));
    fs.Close(h);
    return ok ? out : "<read failed>";
}

// Overwrites four bytes in place, lowest byte first, and does not grow the string: the caller must
// ensure that at + 4 is within its size.
void WriteLe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

// Accepted lines have the form key = file, optionally followed by : folder. The first case shows
// the lower-casing of all three parts and the blanks dropped around the separators; without a
// folder part the folder comes back empty.
TEST(TamConfig, ParsesLinesOfTheConfigurationGrammar) {
    struct Case {
        const char* line;
        bool ok;
        const char* key;
        const char* file;
        const char* folder;
    } cases[] = {
        {"sound\\Interface\\ = Interface.PAK : Pack\\", true, "sound\\interface\\", "interface.pak", "pack\\"},
        {"\t world\\=world.pak", true, "world\\", "world.pak", ""},
        {"effect\\bin\\ = eff.pak:data\\ \r", true, "effect\\bin\\", "eff.pak", "data\\ "},
        {"k = f : a b  ", true, "k", "f", "a b  "},
        {"k = f : dir\fjunk", true, "k", "f", "dir"},
        {"  # k = f", false, "", "", ""},
        {"", false, "", "", ""},
        {"\r", false, "", "", ""},
        {"k f", false, "", "", ""},
        {"k : f", false, "", "", ""},
        {"= f", false, "", "", ""},
        {"k = ", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string key, file, folder;
        EXPECT_EQ(tam::ParseConfigLine(c.line, key, file, folder), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(file, c.file) << c.line;
        EXPECT_EQ(folder, c.folder) << c.line;
    }
}

TEST(TamConfig, ANulEndsTheLinesText) {
    using namespace std::string_literals;
    // The line is a std::string built from an s literal, because a const char* would itself stop
    // at the NUL and the parser would not meet the bytes behind it. "k\0 = f.pak" is refused since
    // its text is just "k", with no equals sign left.
    struct Case {
        std::string line;
        bool ok;
        const char* key;
        const char* file;
        const char* folder;
    } cases[] = {
        {"k = f.pak\0junk : x"s, true, "k", "f.pak", ""},
        {"k = f.pak : dir\\\0junk\r"s, true, "k", "f.pak", "dir\\"},
        {"k\0 = f.pak"s, false, "", "", ""},
        {"\0k = f.pak"s, false, "", "", ""},
        {"  \0"s, false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string key, file, folder;
        EXPECT_EQ(tam::ParseConfigLine(c.line, key, file, folder), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(folder, c.folder);
    }
    // Start-up reads such a configuration without failing.
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    set.Add("k\\", "a.pak").AddFile("f", "packed");
    set.Write();
    // Written after set.Write(), so that this text is the configuration the constructor reads.
    // Without the cut at the NUL, " trailing bytes" would become part of the archive's file name
    // and start-up would not find it.
    root.WriteFile("tam.cfg", "k\\ = a.pak\0 trailing bytes\n"s);
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
    EXPECT_EQ(fs.GetStartupResult(), 0);
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\f"), "packed");
}

// The hash starts at 5381 and for each byte multiplies by 33 and adds the byte as a signed value.
// "a" gives 177573 + 97 = 177670, while "\xE9" is -23 and gives 177550; as an unsigned byte it
// would add 233. Archives store these hashes, so a change in signedness would lose names with high
// bytes.
TEST(TamConfig, HashTakesBytesAsSignedAndDirectoryPathReplacesExtension) {
    EXPECT_EQ(tam::TamHash(""), 5381u);
    EXPECT_EQ(tam::TamHash("a"), 5381u * 33u + 97u);
    EXPECT_EQ(tam::TamHash("\xE9"), 5381u * 33u - 23u);
    // Every length around the four-byte steps, high bytes included, against the byte-wise sum.
    const std::string name = "Map\\\xE9t\xFF\x80" "a1B2c3D4e5";
    // The name has 18 bytes, so its prefixes leave each remainder from 0 to 3 after the four-byte
    // steps. Its literal is split after \x80 because the following "a1" would otherwise be read as
    // more hexadecimal digits of the escape.
    for (size_t n = 0; n <= name.size(); ++n) {
        uint32_t h = 5381;
        // The cast to signed char comes before the widening, so 0xE9 becomes 0xFFFFFFE9 and the
        // addition subtracts 23 modulo 2^32.
        for (size_t i = 0; i < n; ++i) h = h * 33u + uint32_t(int32_t(static_cast<signed char>(name[i])));
        EXPECT_EQ(tam::TamHash(name.data(), n), h) << n;
    }
    EXPECT_EQ(tam::DirectoryPathOf("c:\\game\\pack\\sound.pak"), "c:\\game\\pack\\sound.tel");
    // The dot in "a.b" belongs to a folder, not to the file name, so nothing is replaced and
    // ".tel" is appended.
    EXPECT_EQ(tam::DirectoryPathOf("/tmp/a.b/data"), "/tmp/a.b/data.tel");
}

// The bool parameter goes in as the last constructor argument of CTamFileSystem and selects mapped
// or unmapped reading. Each test on this fixture must therefore hold for both ways.
class TamArchiveTest : public ::testing::TestWithParam<bool> {
protected:
    kit::TempDataRoot root;
    // Built from root, so root has to be declared before it: members are initialised in order of
    // declaration.
    kit::ArchiveSet set{root};
    kit::ScriptedClock clock;
};

TEST_P(TamArchiveTest, DeepFoldersAndHighBytesRoundTripAndOtherPathsComeFromDisk) {
    TamArchiveWriter& w = set.Add("sound\\interface\\", "Interface.pak", "pack\\");
    std::map<std::string, std::string> files = {
        {"click.wav", Bytes(1000, 1)},
        {"a\\b\\c\\d\\e\\deep.bin", Bytes(70000, 2)},
        {"\xC3\xA9t\xC3\xA9\\\xB0\xFF.txt", Bytes(33, 3)},
        {"empty.dat", ""},
        {"mixed/slash.bin", Bytes(5, 4)},
    };
    for (auto& [name, bytes] : files) ASSERT_TRUE(w.AddFile(name, bytes));
    set.Write();
    root.WriteFile("data/Text.bin", "disk bytes");
    root.WriteFile("sound/interface/notpacked.wav", "on disk only");

    CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
    ASSERT_EQ(fs.GetStartupResult(), 0);
    // The key part of the path differs in case from the configured key and still matches. For
    // empty.dat the expected "" also proves that an entry without bytes can be opened, as a failed
    // open would give "<null>".
    for (auto& [name, bytes] : files) {
        const std::string path = set.DataRoot() + "Sound\\INTERFACE\\" + name;
        EXPECT_EQ(ReadAll(fs, path), bytes) << name;
        EXPECT_EQ(fs.GetFileSize(path.c_str()), static_cast<int32_t>(bytes.size())) << name;
    }
    // The file on disk is data/Text.bin, so this path differs in case, uses backslashes and has
    // one of its own in front, and is still found.
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "\\DATA\\text.bin"), "disk bytes");
    EXPECT_EQ(fs.GetFileSize((set.DataRoot() + "data\\text.bin").c_str()), 10);
    // Once a key matches there is no fall-back to the disk.
    EXPECT_EQ(fs.Open((set.DataRoot() + "sound\\interface\\notpacked.wav").c_str()), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::kErrorFileNotFound);
    // A size of 0 is also what empty.dat gives above, so GetFileSize cannot tell a missing file
    // from an empty one; Open can.
    EXPECT_EQ(fs.GetFileSize((set.DataRoot() + "sound\\interface\\notpacked.wav").c_str()), 0);
    // Forward slashes are not taken for backslashes inside the archive.
    EXPECT_EQ(fs.Open((set.DataRoot() + "sound\\interface\\mixed\\slash.bin").c_str()), nullptr);

    // Every handle gave its use back: the archive can be listed, deleted entries included.
    TamArchiveSlot* slot = fs.AcquireArchive("SOUND\\Interface\\");
    ASSERT_NE(slot, nullptr);
    // The one use is that of the AcquireArchive call just made. A handle left open by the reads
    // above would raise the count.
    EXPECT_EQ(slot->useCount, 1);
    EXPECT_EQ(slot->archive->entries.size(), files.size());
    fs.ReleaseArchive(slot);
    EXPECT_EQ(slot->useCount, 0);
    // AcquireArchive wants the whole key, in any case: "sound\" is merely the beginning of the
    // configured one.
    EXPECT_EQ(fs.AcquireArchive("sound\\"), nullptr);
}

TEST_P(TamArchiveTest, ReadsPastTheEndFailOnArchiveAndDiskAlike) {
    const std::string content = Bytes(50, 9);
    set.Add("packed\\", "p.pak").AddFile("f.bin", content);
    set.Write();
    root.WriteFile("plain/f.bin", content);
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
    for (const char* where : {"packed\\f.bin", "plain\\f.bin"}) {
        TamFileHandle* h = fs.Open((set.DataRoot() + where).c_str());
        ASSERT_NE(h, nullptr) << where;
        // Origin 2 counts from the end, so the position becomes 50 - 10 = 40. The read of 100
        // bytes then copies the 10 that are left and still returns false: a false result does not
        // mean an untouched buffer.
        ASSERT_TRUE(fs.Seek(h, -10, 2));
        char buf[100] = {};
        EXPECT_FALSE(fs.Read(h, buf, 100)) << where;
        EXPECT_EQ(std::string(buf, 10), content.substr(40)) << where;
        // Origin 0 counts from the start. Ten bytes from position 40 end exactly at the file's
        // end, which is still a full read.
        ASSERT_TRUE(fs.Seek(h, 40, 0));
        EXPECT_TRUE(fs.Read(h, buf, 10)) << where;
        EXPECT_TRUE(fs.Close(h));
    }
}

// The file is a run of length-prefixed strings: length 8 at offset 0, its text at 4, then the bare
// lengths -1 at 12 and INT32_MAX at 16. The calls below depend on each other through the handle's
// position, so their order matters.
TEST_P(TamArchiveTest, SeeksClampAndStringsRespectCapacity) {
    std::string s;
    s.resize(4);
    WriteLe32(s, 0, 8);
    s += "12345678";
    s += std::string("\xFF\xFF\xFF\xFF", 4);  // negative length
    s += std::string("\xFF\xFF\xFF\x7F", 4);  // the largest length
    set.Add("k\\", "k.pak").AddFile("s.bin", s);
    set.Write();
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
    TamFileHandle* h = fs.Open((set.DataRoot() + "k\\s.bin").c_str());
    ASSERT_NE(h, nullptr);
    char buf[9];
    int32_t needed = 0;
    // Eight characters need nine bytes with the terminating NUL, so a capacity of 8 fails and
    // needed reports 9, the size to retry with.
    EXPECT_FALSE(fs.ReadString(h, buf, 8, &needed));
    EXPECT_EQ(needed, 9);
    EXPECT_TRUE(fs.ReadString(h, buf, 9, &needed));  // the failed read left the position at the length
    EXPECT_STREQ(buf, "12345678");
    EXPECT_FALSE(fs.ReadString(h, buf, 9, &needed));
    EXPECT_EQ(needed, -1);
    // This call meets the length at offset 16, so the failure on -1 moved past its length, unlike
    // the one for a small buffer, which can be repeated. INT32_MAX + 1 would overflow, so needed
    // stays at INT32_MAX.
    EXPECT_FALSE(fs.ReadString(h, buf, 9, &needed));
    EXPECT_EQ(needed, INT32_MAX);  // no buffer size can be named one beyond it

    int32_t v = 0;
    EXPECT_TRUE(fs.Seek(h, -3, 0));  // before the start counts as beyond the end
    EXPECT_FALSE(fs.ReadInt(h, &v));
    EXPECT_TRUE(fs.Seek(h, 0, 0));
    EXPECT_TRUE(fs.Seek(h, 1000, 1));
    EXPECT_FALSE(fs.Read(h, buf, 1));
    EXPECT_TRUE(fs.Seek(h, 0, 0));
    EXPECT_TRUE(fs.Seek(h, 4, 7));  // unknown origin: position unchanged
    // Reading 8 proves the position is still 0. Had the unknown origin moved it to 4, the value
    // would be the characters "1234", that is 0x34333231.
    EXPECT_TRUE(fs.ReadInt(h, &v));
    EXPECT_EQ(v, 8);
    EXPECT_TRUE(fs.Close(h));
    EXPECT_FALSE(fs.Close(nullptr));
    EXPECT_FALSE(fs.Read(nullptr, buf, 1));
}

TEST_P(TamArchiveTest, DeletedEntriesAreListedButCannotBeOpened) {
    TamArchiveWriter& w = set.Add("k\\", "k.pak");
    ASSERT_TRUE(w.AddDeletedFile("gone.bin", std::vector<uint8_t>(7, 1)));
    ASSERT_TRUE(w.AddFile("kept.bin", "kept"));
    set.Write();
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
    EXPECT_EQ(fs.Open((set.DataRoot() + "k\\gone.bin").c_str()), nullptr);
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\kept.bin"), "kept");
    TamArchiveSlot* slot = fs.AcquireArchive("k\\");
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->archive->entries.size(), 2u);
    // A deleted entry keeps its place in the list and is marked by size -1; its former 7 bytes
    // show up only in the archive's deletedBytes.
    EXPECT_EQ(slot->archive->entries[0].size, -1);
    EXPECT_EQ(slot->archive->deletedBytes, 7);
    fs.ReleaseArchive(slot);
}

// The path "b\a\x" contains both keys, and a key may match in the middle of a path. With neither
// archive open, "a\" comes first and "x" is looked up in a.pak. Once b is open it is tried before
// the closed a, and "a\x" is looked up in b.pak. The result thus depends on earlier lookups, which
// is why the second half needs a new file system.
TEST_P(TamArchiveTest, FirstMatchingKeyAmongOpenArchivesWins) {
    set.Add("a\\", "a.pak").AddFile("x", "from a");
    set.Add("b\\", "b.pak").AddFile("a\\x", "from b");
    set.Write();
    {
        CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
        EXPECT_EQ(ReadAll(fs, set.DataRoot() + "b\\a\\x"), "from a");
    }
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
    // The file is not in b.pak, so the lookup fails, but it leaves b open, and the next line
    // relies on that.
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "b\\x"), "<null>");  // opens b
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "b\\a\\x"), "from b");  // b is open, a still closed
}

TEST_P(TamArchiveTest, TwoThreadsReadTwoFilesOfOneArchive) {
    const std::string one = Bytes(300000, 11), two = Bytes(200001, 12);
    TamArchiveWriter& w = set.Add("k\\", "k.pak");
    w.AddFile("one.bin", one);
    w.AddFile("two.bin", two);
    set.Write();
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), GetParam());
    // Both threads count failures here, hence the atomic. It is read only after the two joins.
    std::atomic<int> bad{0};
    auto reader = [&](const std::string& path, const std::string& expected) {
        for (int i = 0; i < 40; ++i) {
            TamFileHandle* h = fs.Open(path.c_str());
            if (!h) {
                ++bad;
                continue;
            }
            std::string got(expected.size(), '\0');
            // Small chunks so that the two threads interleave inside one file.
            for (size_t at = 0; at < got.size(); at += 4093) {
                // The last chunk is shorter: 300000 bytes make 73 chunks of 4093 and one of 1211.
                // Asking for the full 4093 there would reach past the end and fail.
                const int32_t n = static_cast<int32_t>(std::min<size_t>(4093, got.size() - at));
                if (!fs.Read(h, got.data() + at, n)) ++bad;
            }
            if (got != expected) ++bad;
            fs.Close(h);
        }
    };
    // The threads get copies of the strings, but the lambda holds fs and bad by reference, so both
    // joins must come before those go out of scope.
    std::thread a(reader, set.DataRoot() + "k\\one.bin", one);
    std::thread b(reader, set.DataRoot() + "k\\two.bin", two);
    a.join();
    b.join();
    EXPECT_EQ(bad.load(), 0);
}

// Bool() supplies false and true, so each TEST_P runs twice; the lambda turns the value into a
// test name suffix.
INSTANTIATE_TEST_SUITE_P(MappedAndUnmapped, TamArchiveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mapped" : "Unmapped"; });

// A missing tam.cfg is reported as 2 but leaves a usable object that serves files from disk.
TEST(TamFileSystem, MissingConfigGivesTwoAndPackModeOffReadsDisk) {
    kit::TempDataRoot root;
    root.WriteFile("sound/interface/a.wav", "abc");
    const std::string dataRoot = root.Path() + "/";
    CTamFileSystem missing(true, true, dataRoot.c_str(), true);
    EXPECT_EQ(missing.GetStartupResult(), 2);
    EXPECT_EQ(ReadAll(missing, dataRoot + "sound\\interface\\a.wav"), "abc");
    EXPECT_EQ(missing.GetFileSize((dataRoot + "none").c_str()), 0);
    EXPECT_EQ(missing.Open((dataRoot + "none").c_str()), nullptr);
    // An existing folder is not a file.
    EXPECT_EQ(missing.Open((dataRoot + "sound\\interface").c_str()), nullptr);
    EXPECT_EQ(missing.GetFileSize((dataRoot + "sound\\interface").c_str()), 0);

    root.WriteFile("tam.cfg", "sound\\interface\\ = none.pak\n");
    // The first argument switches the archives off. The configuration names none.pak, which does
    // not exist, yet start-up reports 0 and the file under that key is read from disk.
    CTamFileSystem off(false, true, dataRoot.c_str(), true);
    EXPECT_EQ(off.GetStartupResult(), 0);
    EXPECT_EQ(ReadAll(off, dataRoot + "sound\\interface\\a.wav"), "abc");
}

TEST(TamFileSystem, DamagedArchivesFailAloneWithoutEndingTheProcess) {
    // The offsets follow the file layout: the data file starts with a magic and a pairing word,
    // the directory with a 24-byte header holding magic, pairing word and, at 8, the record count.
    // The first record's bucket is at 24. With one record, a count of 3 claims too many, and
    // bucket 128 is one beyond the last valid one, 127. The lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        const char* what;
        void (*damage)(std::string& data, std::string& tel);
    } cases[] = {
        {"data magic", [](std::string& d, std::string&) { WriteLe32(d, 0, 0x02020202); }},
        {"directory magic", [](std::string&, std::string& t) { WriteLe32(t, 0, 0x11111111); }},
        {"pairing word", [](std::string&, std::string& t) { WriteLe32(t, 4, 0x1234); }},
        {"count beyond the records", [](std::string&, std::string& t) { WriteLe32(t, 8, 3); }},
        {"huge count", [](std::string&, std::string& t) { WriteLe32(t, 8, 0x7FFFFFFF); }},
        {"negative count", [](std::string&, std::string& t) { WriteLe32(t, 8, 0xFFFFFFFF); }},
        {"bucket out of range", [](std::string&, std::string& t) { WriteLe32(t, 24, 128); }},
        {"short header", [](std::string&, std::string& t) { t.resize(20); }},
        {"short data header", [](std::string& d, std::string&) { d.resize(6); }},
    };
    for (const Case& c : cases) {
        kit::TempDataRoot root;
        kit::ArchiveSet set(root);
        set.Add("bad\\", "bad.pak").AddFile("f", "x");
        set.Add("good\\", "good.pak").AddFile("f", "fine");
        set.Write();
        std::string data = root.ReadFile("bad.pak"), tel = root.ReadFile("bad.tel");
        c.damage(data, tel);
        root.WriteFile("bad.pak", data);
        root.WriteFile("bad.tel", tel);

        // These three must exist before the file system, since the checks under test run in its
        // constructor.
        kit::ScriptedClock clock;
        kit::ExitTrap trap;
        kit::MessageBoxRecorder boxes;
        CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
        // The result reports the damage although good.pak is intact and is read below. The search
        // for "bad." accepts either file of the pair, as some cases damage the data and others the
        // directory.
        EXPECT_EQ(fs.GetStartupResult(), static_cast<int>(plat::kErrorBadFormat)) << c.what;
        EXPECT_EQ(clock.SleptMs(), 0u) << c.what;  // a damaged archive stays damaged: no retries
        EXPECT_NE(fs.GetStartupProblem().find("bad."), std::string::npos) << c.what << fs.GetStartupProblem();
        EXPECT_EQ(fs.Open((set.DataRoot() + "bad\\f").c_str()), nullptr) << c.what;
        EXPECT_EQ(ReadAll(fs, set.DataRoot() + "good\\f"), "fine") << c.what;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.what;
    }
}

TEST(TamFileSystem, AStoredHashAlikeFindsOnlyTheWholeName) {
    // Each record's stored hash is what a lookup meets: "abcd" filed under the hash of "abc" and
    // "abc" under that of "abcd" share a prefix and a hash with the name looked for, never the name.
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    TamArchiveWriter& w = set.Add("k\\", "k.pak");
    ASSERT_TRUE(w.AddFile("abcd", "four"));
    ASSERT_TRUE(w.AddFile("abc", "three"));
    ASSERT_TRUE(w.AddFile("xy", "two"));
    set.Write();
    std::string dir = root.ReadFile("k.tel");
    // Rewrites a record's bucket and hash as if it had another name and leaves the name itself
    // alone. Record 2, for example, starts at 24 + 2 * 152 = 328. Both fields must change
    // together, because the bucket is the hash modulo the bucket count; the mask works because
    // that count is a power of two.
    const auto refile = [&](int record, const char* as) {
        const size_t at = tam::kDirHeaderSize + size_t(record) * tam::kDirEntrySize;
        const uint32_t hash = tam::TamHash(as);
        WriteLe32(dir, at, hash & (tam::kBucketCount - 1));
        WriteLe32(dir, at + 4, hash);
    };
    // Now "abcd" carries the hash of "abc" and "xy" that of "xyz", while record 1 is unchanged.
    // Looking for "abc" must pass over the longer "abcd", and "xyz" must not accept the shorter
    // "xy". "abcd" and "xy" are no longer found because lookups go by the stored hash.
    refile(0, "abc");
    refile(2, "xyz");
    root.WriteFile("k.tel", dir);
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), false);
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\abc"), "three");
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\abcd"), "<null>");
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\xyz"), "<null>");
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\xy"), "<null>");
    // A name longer than any record's name field holds is nowhere.
    EXPECT_EQ(fs.Open((set.DataRoot() + "k\\" + std::string(tam::kNameSize + 1, 'a')).c_str()), nullptr);
}

TEST(TamFileSystem, EntryReachingPastTheDataFileCannotBeOpened) {
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    set.Add("k\\", "k.pak").AddFile("f", Bytes(100, 1));
    set.Write();
    std::string data = root.ReadFile("k.pak");
    // The only entry covers bytes 8 to 107, so with one byte cut off it reaches past the file's
    // end. The open is refused as a whole rather than giving a handle with 99 readable bytes.
    data.resize(data.size() - 1);
    root.WriteFile("k.pak", data);
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
    EXPECT_EQ(fs.Open((set.DataRoot() + "k\\f").c_str()), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::kErrorHandleEof);
}

TEST(TamFileSystem, MappedReadOfAShrunkFileFailsInsteadOfCrashing) {
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    set.Add("k\\", "k.pak").AddFile("f", Bytes(3 * 65536, 1));
    set.Write();
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
    TamFileHandle* h = fs.Open((set.DataRoot() + "k\\f").c_str());
    ASSERT_NE(h, nullptr);
    // Proves that the file really is mapped; otherwise the read below would not touch mapped
    // pages.
    ASSERT_NE(h->stream->data, nullptr);
    // Has to come after the open, which checks that the entry fits in the file. Touching a mapped
    // page that now lies wholly beyond the file's end raises SIGBUS, and Read must turn that into
    // a false result with an error code.
    ASSERT_EQ(::truncate(set.DataFilePath("k.pak").c_str(), 100), 0);
    std::string buf(3 * 65536, '\0');
    EXPECT_FALSE(fs.Read(h, buf.data(), static_cast<int32_t>(buf.size())));
    EXPECT_EQ(plat::GetLastError(), plat::kErrorReadFault);
    fs.Close(h);
}

// The limit applies when an archive has to be opened: with 41 open, the next one first closes the
// five unused archives whose last use is oldest, which leaves 41 - 5 + 1 = 37. Archives in use are
// passed over.
TEST(TamFileSystem, EvictsLeastRecentlyUsedUnusedArchivesFiveAtATime) {
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    char key[16], file[16];
    for (int i = 0; i < 50; ++i) {
        std::snprintf(key, sizeof key, "k%02d\\", i);
        std::snprintf(file, sizeof file, "a%02d.pak", i);
        // Each archive holds its own number as content, so a read shows which archive answered.
        set.Add(key, file, "pack\\").AddFile("f", std::to_string(i));
    }
    set.Write();
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), false);
    ASSERT_EQ(fs.GetStartupResult(), 0);
    auto path = [&](int i) {
        std::snprintf(key, sizeof key, "k%02d\\f", i);
        return set.DataRoot() + key;
    };
    // Archive 0 is used last among the first 41, so it is not among the oldest.
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(ReadAll(fs, path(i)), std::to_string(i));
    EXPECT_EQ(ReadAll(fs, path(0)), "0");
    EXPECT_EQ(fs.OpenArchiveCount(), 41u);  // the 41st closes nothing
    TamFileHandle* held = fs.Open(path(1).c_str());  // archive 1 is in use now
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(ReadAll(fs, path(41)), "41");
    EXPECT_EQ(fs.OpenArchiveCount(), 37u);
    // Closed were 2..6 (1 is held); they reopen on demand.
    TamArchiveSlot* s1 = fs.AcquireArchive("k01\\");
    TamArchiveSlot* s7 = fs.AcquireArchive("k07\\");
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s7, nullptr);
    // The count tells whether acquiring reopened anything: still 37 means 1 and 7 had stayed open,
    // while the read of 2 raises it to 38, so 2 had been closed.
    EXPECT_EQ(fs.OpenArchiveCount(), 37u);
    EXPECT_EQ(ReadAll(fs, path(2)), "2");
    EXPECT_EQ(fs.OpenArchiveCount(), 38u);
    fs.ReleaseArchive(s1);
    fs.ReleaseArchive(s7);
    fs.Close(held);

    // With every open archive in use nothing can be closed.
    std::vector<TamFileHandle*> handles;
    // Opening may close archives that have no handle yet; they reopen when their turn comes. At
    // the end all 50 are held, so the count exceeds the usual limit instead of an open failing.
    for (int i = 0; i < 50; ++i) {
        handles.push_back(fs.Open(path(i).c_str()));
        ASSERT_NE(handles.back(), nullptr) << i;
    }
    EXPECT_EQ(fs.OpenArchiveCount(), 50u);
    for (TamFileHandle* h : handles) fs.Close(h);
}

TEST(TamFileSystem, ArchiveThatCannotBeReopenedFailsItsLookupsAndRecovers) {
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    set.Add("k\\", "k.pak").AddFile("f", "bytes");
    set.Write();
    const std::string saved = root.ReadFile("k.pak");
    // Start-up passes because the data file still exists, and it leaves the archive closed. An
    // archive kept open would go on reading the unlinked file, and the next lookup would succeed.
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
    ::unlink(set.DataFilePath("k.pak").c_str());
    EXPECT_EQ(fs.Open((set.DataRoot() + "k\\f").c_str()), nullptr);
    // The failed open leaves nothing counted as open and is not remembered, so the next lookup
    // tries again and finds the restored file.
    EXPECT_EQ(fs.OpenArchiveCount(), 0u);
    root.WriteFile("k.pak", saved);
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\f"), "bytes");
}

TEST(TamFileSystem, DuplicateKeysKeepTheFirstLine) {
    kit::TempDataRoot root;
    kit::ArchiveSet set(root);
    set.Add("k\\", "first.pak").AddFile("f", "first");
    set.Add("K\\", "second.pak").AddFile("f", "second");
    set.AddConfigLine("# comment line");
    set.AddConfigLine("garbage without equals");
    set.Write();
    CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
    EXPECT_EQ(fs.GetStartupResult(), 0);
    // "K\" equals "k\" after lower-casing, so the second line adds no archive, nor do the comment
    // and the malformed line. None of them is a start-up error.
    EXPECT_EQ(fs.ClosedArchiveCount(), 1u);
    EXPECT_EQ(ReadAll(fs, set.DataRoot() + "k\\f"), "first");
}

// Pins the layout by raw offsets instead of the shared constants, so a change to those cannot slip
// through. Within a 152-byte record the bucket is at 0, the hash at 4, the name at 8, the record's
// own offset at 136, the data offset at 140 and the size at 144.
TEST(TamArchiveWriter, WritesTheDocumentedLayoutFieldByField) {
    TamArchiveWriter w(0xA1B2C3D4u);
    ASSERT_TRUE(w.AddFile("Dir\\\xE9.BIN", "hello"));
    ASSERT_TRUE(w.AddDeletedFile("old", std::vector<uint8_t>(3, 7)));
    // Names are compared after lower-casing, so this is a duplicate of the first file.
    EXPECT_FALSE(w.AddFile("dir\\\xE9.bin", "again"));
    // The name has 128 bytes of room, from 8 to 136 in the record, and the terminating NUL takes
    // one of them.
    EXPECT_FALSE(w.AddFile(std::string(128, 'n'), "x"));
    std::vector<uint8_t> data, dir;
    ASSERT_TRUE(w.Build(data, dir));
    auto u32 = [](const std::vector<uint8_t>& b, size_t at) {
        // The top byte is cast first, since a value from 0x80 up, promoted to int, would not fit
        // after a shift by 24.
        return static_cast<uint32_t>(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    };
    // The deleted file's three bytes remain in the data file after the 8-byte header and "hello".
    ASSERT_EQ(data.size(), 8u + 5u + 3u);
    EXPECT_EQ(u32(data, 0), 0x01010101u);
    EXPECT_EQ(u32(data, 4), 0xA1B2C3D4u);
    EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 13), "hello");
    ASSERT_EQ(dir.size(), 24u + 2u * 152u);
    EXPECT_EQ(u32(dir, 0), 0x10101010u);
    EXPECT_EQ(u32(dir, 4), 0xA1B2C3D4u);
    EXPECT_EQ(u32(dir, 8), 2u);
    EXPECT_EQ(u32(dir, 12), 3u);
    const uint32_t h = tam::TamHash("dir\\\xE9.bin");
    EXPECT_EQ(u32(dir, 24), h & 0x7F);
    EXPECT_EQ(u32(dir, 28), h);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&dir[32])), "dir\\\xE9.bin");
    EXPECT_EQ(u32(dir, 24 + 136), 24u);
    EXPECT_EQ(u32(dir, 24 + 140), 8u);
    EXPECT_EQ(u32(dir, 24 + 144), 5u);
    // The second record starts at 24 + 152 = 176 and its data at 8 + 5 = 13. Its size reads as -1,
    // so the former length of 3 survives only in the header's total at offset 12.
    EXPECT_EQ(u32(dir, 176 + 136), 176u);
    EXPECT_EQ(u32(dir, 176 + 140), 13u);
    EXPECT_EQ(u32(dir, 176 + 144), 0xFFFFFFFFu);
}

// Keys are looked for in the path below the data root only: an install folder whose name holds a
// key does not send its files to that archive.
TEST(TamFileSystem, KeysMatchBelowTheDataRootOnly) {
    kit::TempDataRoot root;
    // Written the way the client writes its root: with backslashes, so "world\\" occurs in it.
    const std::string dataRoot = root.Path() + "\\world\\";
    TamArchiveWriter world;
    world.AddFile("map.rdf", "from the archive");
    ASSERT_TRUE(world.Write(root.Path() + "/world/world.pak"));
    root.WriteFile("world/tam.cfg", TamConfigLine("world\\", "world.pak", "") + "\n");
    root.WriteFile("world/data/text.bin", "from the disk");
    CTamFileSystem fs(true, true, dataRoot.c_str(), true);
    ASSERT_EQ(fs.GetStartupResult(), 0);
    // The root itself contains "world\". Were it searched too, this path would go to world.pak,
    // and as a matching key rules out the disk, the open would fail.
    EXPECT_EQ(ReadAll(fs, dataRoot + "data\\text.bin"), "from the disk");
    EXPECT_EQ(ReadAll(fs, dataRoot + "world\\map.rdf"), "from the archive");
}

// Folders and files of tam.cfg stay inside the data root; each such line fails with a message
// naming it, and 2,000 missing archives are reported at once, without waiting between attempts.
TEST(TamFileSystem, ClimbingAndMissingArchivesFailAtOnceWithAMessage) {
    kit::TempDataRoot root;
    // The climbing line stands first, which makes it the archive the message spells out; the 2,000
    // missing ones after it are only counted, so the text stays short.
    std::string config = "up\\ = x.pak : ..\\outside\\\n";
    for (int i = 0; i < 2000; ++i) config += "k" + std::to_string(i) + "\\ = missing" + std::to_string(i) + ".pak\n";
    root.WriteFile("tam.cfg", config);
    kit::ScriptedClock clock;
    CTamFileSystem fs(true, true, (root.Path() + "/").c_str(), true);
    EXPECT_NE(fs.GetStartupResult(), 0);
    EXPECT_EQ(clock.SleptMs(), 0u);
    EXPECT_NE(fs.GetStartupProblem().find("x.pak: lies outside the data folder"), std::string::npos)
        << fs.GetStartupProblem();
    EXPECT_NE(fs.GetStartupProblem().find("and 2000 more archives"), std::string::npos) << fs.GetStartupProblem();
    EXPECT_EQ(fs.Open((root.Path() + "/up\\f").c_str()), nullptr);
}

// A folder, a named pipe or a device in place of tam.cfg or of a directory file is refused at once.
TEST(TamFileSystem, HostileFilesInPlaceOfTheConfigurationOrADirectory) {
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so reading
    // either like an ordinary file could hang start-up. The check has to come before any such
    // read.
    for (const char* kind : {"folder", "pipe", "device"}) {
        kit::TempDataRoot root;
        kit::ArchiveSet set(root);
        set.Add("k\\", "k.pak").AddFile("f", "x");
        set.Write();
        for (const std::string name : {"tam.cfg", "k.tel"}) {
            const std::string saved = root.ReadFile(name);
            const std::string path = root.Path() + "/" + name;
            ::unlink(path.c_str());
            const std::string k = kind;
            const int made = k == "folder" ? ::mkdir(path.c_str(), 0755)
                             : k == "pipe" ? ::mkfifo(path.c_str(), 0600)
                                           : ::symlink("/dev/zero", path.c_str());
            ASSERT_EQ(made, 0) << kind;
            CTamFileSystem fs(true, true, set.DataRoot().c_str(), true);
            EXPECT_NE(fs.GetStartupResult(), 0) << kind << " " << name;
            EXPECT_NE(fs.GetStartupProblem().find(name + ": not a regular file"), std::string::npos)
                << kind << " " << fs.GetStartupProblem();
            if (k == "folder") {
                ::rmdir(path.c_str());
            } else {
                ::unlink(path.c_str());
            }
            root.WriteFile(name, saved);
        }
    }
}
