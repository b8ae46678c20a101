/*
 * Runs the launcher's file, path, digest, string and exception helpers, the file ones against real
 * files in a temporary folder. Most paths are given with backslashes and often in another letter
 * case than on disk, while results are read back in the disk's own spelling, so name matching is
 * tested along with each operation. An MCFile is opened, used and closed before its contents are
 * read back, and the same object is then opened again for the next step. Refused operations are
 * also checked for what they leave behind.
 */
#include "Launcher/Common/Standard/MCException.h"
#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Common/Standard/MCMd5.h"
#include "Launcher/Common/Standard/MCString.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

namespace {

// A game path below the root in the patcher's spelling: backslashes, lower case.
std::string GamePath(const kit::TempDataRoot& root, const std::string& rel) {
    // AppendSeparator(false) adds a backslash, and the slashes of the root are turned last, so
    // root /tmp/r with data/a gives \tmp\r\data\a. Letter case stays as the caller wrote it.
    MCString p(root.Path());
    p.AppendSeparator(false);
    p += rel;
    p.ReplaceAll("/", "\\");
    return p;
}

TEST(MCFile, OpenWritableKeepsOrTruncatesAndCreatesFolders) {
    kit::TempDataRoot root;
    root.WriteFile("Data/Old.bin", std::string("0123456789"));
    MCFile file;
    // The second argument true keeps the contents. The explicit seek to the end makes the write
    // below append to the ten digits.
    ASSERT_TRUE(file.OpenWritable(GamePath(root, "data\\old.bin"), true));
    EXPECT_TRUE(file.IsWritable());
    ASSERT_TRUE(file.Seek(0, MC_FILE_END));
    // The two numbers multiply to the byte count: 1 times 2 here, 3 times 1 further down.
    ASSERT_TRUE(file.Write("ab", 1, 2));
    file.Close();
    EXPECT_FALSE(file.IsWritable());
    // The existing file was found in its own spelling, not created beside it.
    EXPECT_EQ(root.ReadFile("Data/Old.bin"), "0123456789ab");

    // With false the file is emptied by the open itself: nothing is written before it is closed.
    ASSERT_TRUE(file.OpenWritable(GamePath(root, "DATA\\OLD.BIN"), false));
    file.Close();
    EXPECT_EQ(root.ReadFile("Data/Old.bin"), "");

    // A deep new folder chain is made, and written data ends up in the game folder itself.
    ASSERT_TRUE(file.OpenWritable(GamePath(root, "a\\b\\c\\new.txt"), false));
    ASSERT_TRUE(file.Write("xyz", 3, 1));
    file.Close();
    EXPECT_EQ(root.ReadFile("a/b/c/new.txt"), "xyz");
}

// A link planted in the game folder must not make the patcher write elsewhere: neither a link in
// the file's place nor a folder of its path that leads out of the game folder.
TEST(MCFile, WritesNeverFollowALinkOutOfTheGameFolder) {
    kit::TempDataRoot root;
    // mkdtemp writes the final name over the six X characters, so it needs a buffer it can change.
    std::string outside = std::filesystem::temp_directory_path() / "kavel-outside-XXXXXX";
    ASSERT_NE(::mkdtemp(outside.data()), nullptr);
    // Holds its own copy of the path and removes the folder on leaving the test, also when an
    // ASSERT returns early.
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{outside};
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the link to it is made.
        std::ofstream(outside + "/target.bin") << "kept";
    }
    root.WriteFile("Data/source.bin", "new");
    std::filesystem::create_symlink(outside + "/target.bin", root.Path() + "/Data/victim.bin");
    std::filesystem::create_symlink(outside, root.Path() + "/linked");

    MCFile file;
    // Both modes must refuse the link: this one would empty the file behind it, the next would
    // open it for changes.
    EXPECT_FALSE(file.OpenWritable(GamePath(root, "data\\victim.bin"), false));
    EXPECT_FALSE(file.OpenWritable(GamePath(root, "data\\victim.bin"), true));
    EXPECT_FALSE(file.OpenWritable(GamePath(root, "linked\\new.bin"), false));
    // Here a folder would have to be made behind the link before the file could be.
    EXPECT_FALSE(file.OpenWritable(GamePath(root, "linked\\deeper\\new.bin"), false));
    EXPECT_FALSE(MCPath::MoveReplace(GamePath(root, "data\\source.bin"), GamePath(root, "linked\\moved.bin")));
    std::ifstream in(outside + "/target.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    // One entry means that target.bin is still alone: no new.bin, deeper or moved.bin was created
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
    // A refused move must leave its source where it was.
    EXPECT_EQ(root.ReadFile("Data/source.bin"), "new");

    // A link that stays inside the game folder is a folder like any other.
    std::filesystem::create_directory_symlink(root.Path() + "/Data", root.Path() + "/inner");
    ASSERT_TRUE(file.OpenWritable(GamePath(root, "inner\\made.bin"), false));
    file.Close();
    EXPECT_TRUE(root.Exists("Data/made.bin"));
    EXPECT_TRUE(MCPath::MoveReplace(GamePath(root, "data\\source.bin"), GamePath(root, "inner\\moved.bin")));
    EXPECT_EQ(root.ReadFile("Data/moved.bin"), "new");
}

TEST(MCFile, ReadStopsAtTheEndWithoutError) {
    kit::TempDataRoot root;
    root.WriteFile("ten.bin", std::string("0123456789"));
    MCFile file;
    ASSERT_TRUE(file.OpenReadable(GamePath(root, "TEN.BIN")));
    EXPECT_FALSE(file.IsWritable());
    char buffer[16] = {};
    // Starts at a value no read here returns, so a count that is never set would show.
    uint32_t done = 99;
    // One item of 16 bytes is asked for and 10 bytes exist: the call succeeds and the count is in
    // bytes, not items. At the end of the file it succeeds again with 0, so a caller has to look
    // at the count to notice the end.
    EXPECT_TRUE(file.Read(buffer, 16, 1, &done));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_TRUE(file.Read(buffer, 4, 2, &done));
    EXPECT_EQ(done, 0u);
    // A readable file cannot be written.
    EXPECT_FALSE(file.Write("x", 1, 1));
    uint32_t size = 0;
    ASSERT_TRUE(file.GetSize(size));
    EXPECT_EQ(size, 10u);
    // Three back from the end of ten bytes is offset 7, which leaves "789".
    ASSERT_TRUE(file.Seek(-3, MC_FILE_END));
    ASSERT_TRUE(file.Read(buffer, 1, 3, &done));
    EXPECT_EQ(std::string(buffer, 3), "789");
    ASSERT_TRUE(file.Seek(2, MC_FILE_BEGIN));
    // Moves on from the seek before it: 2 + 1 = 3, where the digit 3 stands.
    ASSERT_TRUE(file.Seek(1, MC_FILE_CURRENT));
    ASSERT_TRUE(file.Read(buffer, 1, 1));
    EXPECT_EQ(buffer[0], '3');

    // The object still had ten.bin open. A failed open leaves it closed, not on the earlier file.
    EXPECT_FALSE(file.OpenReadable(GamePath(root, "missing.bin")));
    EXPECT_FALSE(file.IsOpen());
    // A folder is not a readable file.
    EXPECT_FALSE(file.OpenReadable(root.Path()));
}

TEST(MCFile, SetLastWriteTimeStoresTheFileTime) {
    kit::TempDataRoot root;
    const std::string path = root.WriteFile("t.bin", std::string("x"));
    // 2020-01-02 03:04:05.5 UTC as FILETIME.
    const uint64_t ft = UnixNanosecondsToFileTime(1577934245, 500000000);
    EXPECT_EQ(ft, 132224078455000000ull);
    MCFile file;
    ASSERT_TRUE(file.OpenWritable(path, true));
    // The time is set after opening and read with stat after closing, so Close must not replace
    // it.
    ASSERT_TRUE(file.SetLastWriteTime(ft));
    file.Close();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1577934245);
    EXPECT_EQ(st.st_mtim.tv_nsec, 500000000);
    int64_t s = 0, ns = 0;
    FileTimeToUnix(ft, s, ns);
    EXPECT_EQ(s, 1577934245);
    EXPECT_EQ(ns, 500000000);
}

TEST(MCPath, FoldersMovesAndDeletes) {
    kit::TempDataRoot root;
    std::string folder;
    MCPath::GetProgramFolder(folder, 1);
    EXPECT_EQ(folder, root.Path());
    MCPath::GetProgramFolder(folder, 0);
    // Mode 1 gave the root with its forward slashes; mode 0 gives a path without any.
    EXPECT_EQ(folder.find('/'), std::string::npos);

    // An existing chain: true, nothing new.
    root.WriteFile("Env/keep.txt", std::string("k"));
    EXPECT_TRUE(MCPath::CreateFolderChain(GamePath(root, "env"), true));
    // The lower-case request matched Env, so no second folder appeared beside it.
    EXPECT_FALSE(root.Exists("env"));
    EXPECT_TRUE(MCPath::CreateFolderChain(GamePath(root, "x\\y\\z"), true));
    EXPECT_TRUE(root.Exists("x/y/z"));
    // Not recursive: only the last folder can be made.
    EXPECT_FALSE(MCPath::CreateFolderChain(GamePath(root, "p\\q"), false));
    EXPECT_TRUE(MCPath::CreateFolderChain(GamePath(root, "p"), false));
    // A file in the way stops the chain.
    EXPECT_FALSE(MCPath::CreateFolderChain(GamePath(root, "env\\keep.txt\\sub"), true));

    uint32_t size = 0;
    EXPECT_TRUE(MCPath::GetFileSizeByPath(GamePath(root, "ENV\\KEEP.TXT"), size));
    EXPECT_EQ(size, 1u);
    EXPECT_FALSE(MCPath::FileExists(GamePath(root, "env\\none.txt")));

    // MoveReplace over a read-only target into a folder that does not exist yet.
    root.WriteFile("src.new", std::string("fresh"));
    const std::string target = root.WriteFile("dst/target.bin", std::string("old"));
    ::chmod(target.c_str(), 0444);
    EXPECT_TRUE(MCPath::MoveReplace(GamePath(root, "src.new"), GamePath(root, "dst\\target.bin")));
    EXPECT_EQ(root.ReadFile("dst/target.bin"), "fresh");
    EXPECT_FALSE(root.Exists("src.new"));
    // The missing folders n1 and n2 are made by the move itself.
    EXPECT_TRUE(MCPath::MoveReplace(GamePath(root, "dst\\target.bin"), GamePath(root, "n1\\n2\\t.bin")));
    EXPECT_EQ(root.ReadFile("n1/n2/t.bin"), "fresh");
    // The source is gone since the first move. The failure must be reported before the target is
    // touched, as the next check shows.
    EXPECT_FALSE(MCPath::MoveReplace(GamePath(root, "src.new"), GamePath(root, "n1\\n2\\t.bin")));
    EXPECT_EQ(root.ReadFile("n1/n2/t.bin"), "fresh");

    const std::string ro = root.WriteFile("ro.bin", std::string("r"));
    ::chmod(ro.c_str(), 0444);
    MCPath::DeleteFileForced(GamePath(root, "RO.BIN"));
    EXPECT_FALSE(root.Exists("ro.bin"));
}

TEST(MCPath, SafeRelativeNames) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"data\\char\\a.dds", true}, {"\\data\\a.dds", true}, {"/data/a.dds", true}, {"a.dds", true},
        {"..\\a.dds", false},        {"data\\..\\..\\x", false}, {"/etc/passwd", true},  // below the base
        {"\\\\server\\share", false}, {"c:\\windows\\x", false}, {"", false},          {"\\", false},
    };
    // One leading separator is accepted, but a ".." step, a drive letter, a double backslash at
    // the start, an empty name or a lone separator is refused. The ".." is refused even behind a
    // folder, as in data\..\..\x.
    for (const Case& c : cases) EXPECT_EQ(MCPath::IsSafeRelativeName(c.name), c.safe) << c.name;
}

TEST(MCMd5, KnownDigestsAndFiles) {
    struct Case {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps one digest's state out of the next.
        MCMd5 md5;
        md5.Update(c.text.data(), c.text.size());
        EXPECT_EQ(md5.FinalHex(), c.hex);
    }
    kit::TempDataRoot root;
    // Over a 1024-byte piece boundary.
    std::string big(3000, 'a');
    // 3000 bytes make two full pieces of 1024 and a last one of 952, so both full and short pieces
    // enter the digest.
    root.WriteFile("big.bin", big);
    MCMd5 whole;
    whole.Update(big.data(), big.size());
    std::string hex;
    ASSERT_TRUE(MCPath::ComputeFileMd5(GamePath(root, "big.bin"), hex));
    EXPECT_EQ(hex, whole.FinalHex());
    EXPECT_FALSE(MCPath::ComputeFileMd5(GamePath(root, "nothing.bin"), hex));
}

TEST(MCString, Operations) {
    MCString s("a/b/c");
    s.ReplaceAll("/", "\\");
    EXPECT_EQ(s, "a\\b\\c");
    // Replacement keeps going after the first: "aaaa" with "aa" -> "a" ends at one letter.
    s = "aaaa";
    s.ReplaceAll("aa", "a");
    EXPECT_EQ(s, "a");
    // A replacement that contains what it replaces still ends.
    s = "x.y";
    s.ReplaceAll(".", "..");
    EXPECT_EQ(s, "x..y");

    s = "patch.mrp.mrp";
    // Removes the suffix as often as it stands at the end, here twice.
    s.StripSuffix(".mrp");
    EXPECT_EQ(s, "patch");

    s = "";
    // True asks for a slash and false for a backslash, and an empty string gets one too.
    s.AppendSeparator(true);
    EXPECT_EQ(s, "/");
    s = "dir\\";
    // Either kind of separator at the end counts, so no slash is added after the backslash.
    s.AppendSeparator(true);
    EXPECT_EQ(s, "dir\\");
    s.TrimSeparator();
    EXPECT_EQ(s, "dir");
    s.TrimSeparator();
    EXPECT_EQ(s, "dir");
    s.AppendSeparator(false).AppendInt(-42);
    EXPECT_EQ(s, "dir\\-42");

    s = "ÄBC.TXT";
    // Only the ASCII letters change. The bytes of Ä stay as they are, which keeps the character
    // whole.
    s.ToLower();
    EXPECT_EQ(s, "Äbc.txt");
    EXPECT_EQ(MCString("Version.DAT").CompareNoCase("version.dat"), 0);
    EXPECT_LT(MCString("abc").CompareNoCase("ABD"), 0);
    // When one text is the start of the other, the longer one is greater.
    EXPECT_GT(MCString("abcd").CompareNoCase("ABC"), 0);

    s.Format("%s-%d", "v", 7);
    EXPECT_EQ(s, "v-7");
    // Format cuts its result at 1023 characters, so longer texts lose their end without an error.
    s.Format("%s", std::string(3000, 'z').c_str());
    EXPECT_EQ(s.size(), 1023u);

    EXPECT_EQ(mcstr::JoinSlash("http://h/base", "env"), "http://h/base/env");
    // A base that already ends in a backslash gets no slash after it.
    EXPECT_EQ(mcstr::JoinSlash("http://h/base\\", "env"), "http://h/base\\env");
}

TEST(MCException, FailureTextNamesTheStep) {
    try {
        // The condition is false, so the macro must throw. The message carries the condition as
        // written here, followed by the second argument.
        MC_VERIFY(1 + 1 == 3, "c:\\some\\path");
        FAIL() << "no throw";
    } catch (const MCException& e) {
        EXPECT_EQ(e.GetCode(), 0);
        const std::string text = e.GetMessage();
        // rfind from position 0 matches at the very start only, so the message has to begin with
        // the bare file name, without folders.
        EXPECT_EQ(text.rfind("MCFile_test.cpp:", 0), 0u) << text;
        EXPECT_NE(text.find(" failed to 1 + 1 == 3\n=>c:\\some\\path\n"), std::string::npos) << text;
    }
}

}  // namespace
