/*
 * Checks the binary stream by the bytes and the file position each call leaves behind. Failed
 * string reads matter most: the two string readers differ in where they leave the stream, and
 * callers that go on reading depend on it.
 */
#include "platform/FileSystem.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "tables/BinFileStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

TEST(BinFileStream, CountedStringsUpTo255ReadLongerOnesLeaveTheStreamAtTheirLength) {
    kit::TempDataRoot root;
    kit::LeBytes bytes;
    bytes.U32(255).Bytes(std::string(255, 'a'));
    bytes.U32(256).Bytes(std::string(256, 'b'));
    const std::string path = root.WriteFile("s.bin", bytes.Str());
    CBinFileStream s;
    ASSERT_TRUE(s.OpenRead(path.c_str()));
    std::string text = "old";
    EXPECT_TRUE(s.ReadStdString(text));
    EXPECT_EQ(text, std::string(255, 'a'));
    // Fresh content shows that a refused read leaves the caller's string alone.
    text = "kept";
    EXPECT_FALSE(s.ReadStdString(text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(std::ftell(s.m_File), 4 + 255);  // back at the length field
    // The refused length can be read again as a plain number, which lets a caller handle the long
    // string itself.
    uint32_t length = 0;
    EXPECT_TRUE(s.Read32(length));
    EXPECT_EQ(length, 256u);
}

TEST(BinFileStream, NegativeAndEmptyLengthsAndShortFixedReads) {
    kit::TempDataRoot root;
    // The second length is negative as a signed number, and the last byte is too little for a
    // 4-byte read.
    const std::string path = root.WriteFile("s.bin", kit::LeBytes().U32(0).U32(0x80000001u).U8(7).Str());
    CBinFileStream s;
    ASSERT_TRUE(s.OpenRead(path.c_str()));
    char buffer[256] = "x";
    EXPECT_TRUE(s.ReadString(buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(std::ftell(s.m_File), 4);
    std::strcpy(buffer, "kept");
    EXPECT_FALSE(s.ReadString(buffer));
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(std::ftell(s.m_File), 8);  // consumed the length only
    int32_t v = 0;
    EXPECT_FALSE(s.Read32(v));  // one byte left
}

TEST(BinFileStream, WritesWidthsAndStringsUpToTheirFirstZero) {
    kit::TempDataRoot root;
    const std::string path = root.Path() + "/w.bin";
    CBinFileStream s;
    ASSERT_TRUE(s.OpenWrite(path.c_str()));
    // The narrow writers keep the low bytes only: 0x1234 goes out as 0x34, 0xABCDEF as 0xCDEF.
    EXPECT_TRUE(s.Write8(0x1234));
    EXPECT_TRUE(s.Write16(0xABCDEF));
    EXPECT_TRUE(s.Write32(0x01020304));
    EXPECT_TRUE(s.Write64(0x1122334455667788ull));
    EXPECT_TRUE(s.WriteString(""));
    // A null string is written like an empty one, as a length of 0.
    EXPECT_TRUE(s.WriteString(nullptr));
    // The explicit size keeps the zero inside the string; the writer stops there and counts 2, not
    // 5.
    EXPECT_TRUE(s.WriteStdString(std::string("ab\0cd", 5)));
    // Closing flushes the buffered bytes, without which the comparison below could see a short
    // file.
    s.Close();
    const std::string expected = kit::LeBytes()
                                     .U8(0x34)
                                     .U16(0xCDEF)
                                     .U32(0x01020304)
                                     .U64(0x1122334455667788ull)
                                     .U32(0)
                                     .U32(0)
                                     .U32(2)
                                     .Bytes("ab")
                                     .Str();
    std::ifstream in(plat::ResolveWritePath(path), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, expected);
}

}  // namespace
