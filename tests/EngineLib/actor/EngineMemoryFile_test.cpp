/*
 * Checks buffer pooling and two binary readers by reading back bytes whose layout is known
 * exactly. The fixture writes one packed archive and one loose disk file, then puts a file system
 * over the same data root, so the EngineMemoryFile tests can open either source and compare how
 * each handles bad lengths. Reads advance a shared position, so the expectations depend on the
 * order of the calls before them. The report recorder collects failure messages, and tests clear
 * it where a count or a match must belong to one call.
 */
#include "EngineLib/Src/actor/BinaryFile.h"
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorBufferPool.h"
#include "app/base/TamFileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/EngineReports.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a string record: a 4-byte little-endian length, then the characters with no terminator.
// "abc" becomes 03 00 00 00 61 62 63.
std::string EngineString(const std::string& s) {
    std::string out(4, '\0');
    const uint32_t n = static_cast<uint32_t>(s.size());
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(n >> (8 * i));
    return out + s;
}

std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i));
    return out;
}

}  // namespace

TEST(NuvorBufferPool, BestFitThenExactAllocationAndKeepLimit) {
    NuvorBufferPool pool;
    EXPECT_EQ(pool.FreeCount(), 4u);
    // Four equal requests walk up the pool: the two 0x100000 buffers go first, then the 0x500000
    // one, and the fourth gets a new buffer of exactly 300000 bytes.
    PooledBuffer* a = pool.Get(300000);
    PooledBuffer* b = pool.Get(300000);
    PooledBuffer* c = pool.Get(300000);
    PooledBuffer* d = pool.Get(300000);
    EXPECT_EQ(a->capacity, 0x100000u);
    EXPECT_EQ(b->capacity, 0x100000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(c->capacity, 0x500000u);
    EXPECT_EQ(d->capacity, 300000u);
    EXPECT_EQ(pool.FreeCount(), 1u);
    pool.Release(d);
    EXPECT_EQ(pool.FreeCount(), 2u);
    EXPECT_EQ(pool.Get(280000), d);  // kept at its exact size; the 256 KB buffer is too small
    pool.Release(pool.Get(6 * 1024 * 1024));  // above the keep limit: freed
    EXPECT_EQ(pool.FreeCount(), 1u);
    for (PooledBuffer* p : {a, b, c, d}) pool.Release(p);
    // One buffer was still free and four come back, so the total is one above the starting four
    // because d is kept as well.
    EXPECT_EQ(pool.FreeCount(), 5u);
}

class EngineMemoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        TamArchiveWriter& w = set.Add("model\\", "model.pak");
        // The 1023 and 1024 character strings sit on either side of the longest length
        // ReadStdString accepts here. The last record is there for the small-buffer ReadString
        // check.
        w.AddFile("mesh.qmf", Le32(7) + Le32(0x3F800000u) + std::string("\x05", 1) + EngineString("abc") +
                                  EngineString(std::string(1023, 'x')) + EngineString(std::string(1024, 'y')) +
                                  EngineString("12345678"));
        w.AddFile("empty.qmf", "");
        set.Write();
        // The first word is 7, as in the archived file, but the second differs. The final word is
        // a string length of -1 with nothing after it.
        root.WriteFile("disk/mesh.qmf", Le32(7) + EngineString("abcdefgh") + Le32(0xFFFFFFFFu));
        fs = std::make_unique<CTamFileSystem>(true, true, set.DataRoot().c_str(), true);
    }
    // Plain concatenation that adds no separator, so the data root must already end with one.
    std::string Path(const char* p) { return set.DataRoot() + p; }

    // Declaration order matters: set is built from root, and members are destroyed in reverse, so
    // root outlives everything that uses it.
    kit::TempDataRoot root;
    kit::ArchiveSet set{root};
    NuvorBufferPool pool;
    std::unique_ptr<CTamFileSystem> fs;
    kit::EngineReportRecorder reports;
};

TEST_F(EngineMemoryFileTest, ReadsTypedValuesAndStringsThroughThePackedFileSystem) {
    EngineMemoryFile f;
    ASSERT_TRUE(f.Open(Path("model\\mesh.qmf").c_str()));
    EXPECT_NE(f.m_Buf, nullptr);
    int32_t i = 0;
    float fl = 0;
    uint8_t b = 0;
    std::string s;
    EXPECT_TRUE(f.ReadInt(&i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(f.ReadFloat(&fl));
    EXPECT_EQ(fl, 1.0f);
    EXPECT_TRUE(f.ReadByte(&b));
    EXPECT_EQ(b, 5);
    EXPECT_TRUE(f.ReadStdString(s));
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(f.ReadStdString(s));
    EXPECT_EQ(s.size(), 1023u);
    const int32_t before = f.m_ReadPos;
    EXPECT_FALSE(f.ReadStdString(s));  // 1024 characters do not fit
    EXPECT_EQ(f.m_ReadPos, before);
    EXPECT_TRUE(reports.Any("buffer overflow : " + Path("model\\mesh.qmf")));
    // The refused read left the position on the length word, so the whole record is skipped by
    // hand: 4 bytes of length plus 1024 characters.
    f.m_ReadPos += 4 + 1024;

    char buf[8];
    int32_t needed = 0;
    EXPECT_FALSE(f.ReadString(buf, 8, &needed));
    // Eight characters plus the terminator make 9, one more than buf holds.
    EXPECT_EQ(needed, 9);
    // The exact end is fine; one byte more is reported and leaves the position alone.
    const int32_t left = f.m_BufSize - f.m_ReadPos;
    char rest[64];
    reports.Clear();
    EXPECT_FALSE(f.Read(rest, left + 1));
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_NE(reports.Reports()[0].body.find("Function: Byte To Read (m_ReadPos+BytesToRead>m_BufSize)"),
              std::string::npos);
    // Pins the line number in the report text, so a change that alters that number fails here.
    EXPECT_NE(reports.Reports()[0].body.find("Line: 257"), std::string::npos);
    EXPECT_TRUE(f.Read(rest, left));
    EXPECT_FALSE(f.Read(rest, 0));
    EXPECT_TRUE(reports.Any("is 0 Byte to Read!"));
    EXPECT_FALSE(f.ReadInt(nullptr));
    EXPECT_TRUE(reports.Any("pi is null : "));
    // Cleared so the three matches below come from one call, which must report every bad argument
    // and not stop at the first.
    reports.Clear();
    EXPECT_FALSE(f.ReadString(nullptr, 0, nullptr));
    EXPECT_TRUE(reports.Any("s is null"));
    EXPECT_TRUE(reports.Any("cb is invalid"));
    EXPECT_TRUE(reports.Any("pRequired is null"));

    f.Close();
    EXPECT_EQ(f.m_Buf, nullptr);
    EXPECT_EQ(f.m_BufSize, 0);
    EXPECT_FALSE(f.ReadInt(&i));
    EXPECT_TRUE(reports.Any("m_Buf is null"));
}

TEST_F(EngineMemoryFileTest, FailedOpensAreReportedWithTheirStep) {
    EngineMemoryFile f;
    EXPECT_FALSE(f.Open(Path("model\\missing.qmf").c_str()));
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_NE(reports.Reports()[0].body.find("File open Failed 2 errorcode"), std::string::npos);
    EXPECT_NE(reports.Reports()[0].body.find("Function: file Load!"), std::string::npos);
    EXPECT_FALSE(f.Open(Path("model\\empty.qmf").c_str()));
    EXPECT_TRUE(reports.Any("File size 0"));
    // Neither failed open may keep a pooled buffer, even while f is still alive.
    EXPECT_EQ(pool.FreeCount(), 4u);
}

TEST_F(EngineMemoryFileTest, DiskModeReadsWithoutReportsAndReopenDropsTheDiskBuffer) {
    EngineMemoryFile f;
    ASSERT_TRUE(f.Open(Path("disk\\MESH.qmf").c_str(), true));
    int32_t i = 0;
    char buf[8];
    int32_t needed = 0;
    EXPECT_TRUE(f.ReadInt(&i));
    EXPECT_FALSE(f.ReadString(buf, 8, &needed));  // length 8 does not fit 8
    EXPECT_EQ(needed, 9);
    EXPECT_EQ(f.m_ReadPos, 8);  // disk mode stays after the length word
    // Steps over the 8 unread characters to offset 16, where the -1 length word starts.
    f.m_ReadPos += 8;
    EXPECT_FALSE(f.ReadString(buf, 8, &needed));
    // A negative length is handed back as it is, not as length plus one, which would give 0.
    EXPECT_EQ(needed, -1);
    // The length word ended at byte 20, the end of the file, so not even one byte is left.
    EXPECT_FALSE(f.Read(buf, 1));
    EXPECT_FALSE(f.Open(Path("disk\\none.qmf").c_str(), true));

    ASSERT_TRUE(f.Open(Path("disk\\mesh.qmf").c_str(), true));
    ASSERT_TRUE(f.Open(Path("model\\mesh.qmf").c_str()));
    EXPECT_TRUE(f.ReadInt(&i));
    // The leading 7 is the same in both files, so only this second value tells them apart: the
    // disk file has the string length 8 here.
    float fl = 0;
    EXPECT_TRUE(f.ReadFloat(&fl));
    EXPECT_EQ(fl, 1.0f);  // the archived file, not the old disk bytes
}

TEST(BinaryFile, ReadsAndWritesLittleEndianValuesAndStrings) {
    kit::TempDataRoot root;
    {
        // The inner scope destroys the writer before the file is read back.
        BinaryFile out;
        // A write into the game folder lands in the user's data folder.
        ASSERT_TRUE(out.OpenWrite((root.Path() + "\\Values.bin").c_str()));
        EXPECT_TRUE(out.WriteValue<int16_t>(-2));
        EXPECT_TRUE(out.WriteValue<uint64_t>(0x0102030405060708ull));
        EXPECT_TRUE(out.WriteValue<int32_t>(3));
        EXPECT_TRUE(out.WriteBytes("abc", 3));
        EXPECT_TRUE(out.WriteValue<int32_t>(5));
        EXPECT_TRUE(out.WriteBytes("ab", 2));  // shorter than its length
    }
    const std::string bytes = root.ReadFile("user/data/Values.bin");
    EXPECT_EQ(bytes.substr(0, 10), std::string("\xFE\xFF\x08\x07\x06\x05\x04\x03\x02\x01", 10));
    BinaryFile in;
    ASSERT_TRUE(in.OpenRead((root.UserDataDir() + "/values.bin").c_str()));
    // 2 + 8 + 4 + 3 + 4 + 2 bytes, counting the cut-off last string.
    EXPECT_EQ(in.GetSize(), 23);
    int16_t a = 0;
    uint64_t b = 0;
    std::string s;
    EXPECT_TRUE(in.ReadValue(a));
    EXPECT_TRUE(in.ReadValue(b));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x0102030405060708ull);
    char small[3];
    int32_t needed = 0;
    EXPECT_FALSE(in.ReadString(small, 3, &needed));
    EXPECT_EQ(needed, 4);
    EXPECT_TRUE(in.ReadStdString(s));  // the failed read went back to the length
    EXPECT_EQ(s, "abc");
    // The length word says 5 but only 2 bytes follow, so the read must fail.
    EXPECT_FALSE(in.ReadStdString(s));
    EXPECT_FALSE(in.OpenRead((root.Path() + "/none.bin").c_str()));
}

// A length word of INT32_MAX fits no buffer: both readers refuse it and say so without overflowing.
TEST_F(EngineMemoryFileTest, TheLargestStringLengthIsRefusedWithoutOverflow) {
    // Adding one for the terminator to this length would overflow a signed 32-bit integer, so the
    // needed size is expected to stop at INT32_MAX.
    const std::string bytes = Le32(0x7FFFFFFFu) + "abc";
    root.WriteFile("disk/huge.qmf", bytes);
    char buf[8];
    int32_t needed = 0;

    EngineMemoryFile memory;
    ASSERT_TRUE(memory.Open(Path("disk\\huge.qmf").c_str(), true));
    EXPECT_FALSE(memory.ReadString(buf, 8, &needed));
    EXPECT_EQ(needed, INT32_MAX);

    BinaryFile file;
    ASSERT_TRUE(file.OpenRead(Path("disk\\huge.qmf").c_str()));
    // Reset so the check below can't pass on the value the first reader left.
    needed = 0;
    EXPECT_FALSE(file.ReadString(buf, 8, &needed));
    EXPECT_EQ(needed, INT32_MAX);
}
