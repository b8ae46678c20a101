/*
 * Checks the byte writer's field order, zero filling and overwriting.
 */
#include "support/LeBytes.h"

#include <gtest/gtest.h>

TEST(LeBytes, WritesFieldsLittleEndianAtTheirOffsets) {
    kit::LeBytes b;
    // At(12) jumps past the end, so bytes 10 and 11 become zero; At(1) goes back and replaces only
    // byte 1.
    b.U16(0x0102).I32(-2).Text("ab", 4).At(12).F32(1.0f).At(1).U8(0xEE);
    const std::string expect("\x02\xEE\xFE\xFF\xFF\xFF" "ab\0\0" "\0\0" "\x00\x00\x80\x3F", 16);
    EXPECT_EQ(b.Str(), expect);
    EXPECT_EQ(b.Pos(), 2u);
}
