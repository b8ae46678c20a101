/*
 * Checks CContentsManager from two sides: which numbered contents are on under a service tag, and
 * which values its keyed store accepts and gives back. The expected switches are spelled out by
 * hand in kServiceRows, and ExpectedOn turns them into a yes or no that is compared with
 * IsContentEnabled over a grid of tags and numbers. Tests that register or store something do so
 * on a local manager, which keeps the global one unchanged. A local manager still takes over the
 * instance pointer while it lives and gives it back when it ends.
 */
#include "app/state/ContentsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Which services have each content number switched on. "allBut" rows are on for every service
// except the starting one and the services listed; the other rows are on exactly for those listed.
struct ServiceRow {
    bool allBut;
    // Written without the "KV_" prefix that the real tags carry. An empty list means every service
    // but the starting one when allBut is set, and no service when it is not.
    std::vector<std::string> services;
    std::vector<int> numbers;
};

// ExpectedOn stops at the first row that holds a number, so a number may stand in one row only.
// The last row, with allBut false and no services, lists numbers that are off everywhere; this
// keeps them apart from unused numbers, which no row mentions.
const std::vector<ServiceRow> kServiceRows = {
    {true, {},
     {1, 4, 5, 8, 10, 12, 13, 15, 16, 17, 18, 20, 22, 23, 25, 26, 27, 33, 35, 37, 38, 39, 40, 42, 43, 45,
      46, 47, 48, 50, 52, 53, 54, 56, 58, 59, 60, 61, 64, 65, 66, 70, 73, 75, 76, 77, 79, 81, 83, 84, 85,
      86, 88, 89, 90, 94, 96, 97, 98, 99, 100, 103, 106, 109, 111, 112, 116, 117, 122, 123, 124, 125, 128,
      133, 134, 146, 148, 149, 154, 158, 160, 162, 172, 173, 185, 189, 190, 195, 199, 200, 205, 210, 212,
      213, 227, 228, 236}},
    {true, {"6.6.6.6"},
     {232}},
    {true, {"1.2.0.0", "9.2.0.0"},
     {28, 102, 121, 174, 183}},
    {true, {"4.0.0.0", "4.1.0.0"},
     {113, 135, 147, 152}},
    {true, {"7.0.0.0", "7.7.7.7"},
     {180}},
    {true, {"1.0.0.0", "1.2.0.0", "9.2.0.0"},
     {11, 36}},
    {true, {"1.1.0.0", "1.2.0.0", "9.2.0.0"},
     {29}},
    {true, {"1.0.0.0", "1.1.0.0", "1.2.0.0"},
     {51}},
    {true, {"1.2.0.0", "9.2.0.0", "6.6.6.6"},
     {161, 220}},
    {true, {"1.0.0.0", "9.0.0.0", "1.2.0.0", "9.2.0.0"},
     {2, 14, 44, 67, 114}},
    {true, {"2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8"},
     {78}},
    {true, {"3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7"},
     {126, 130, 159, 164, 167}},
    {true, {"1.0.0.0", "1.1.0.0", "9.0.0.0", "1.2.0.0", "9.2.0.0"},
     {0, 9, 34}},
    {true, {"1.1.0.0", "9.9.9.9", "1.2.0.0", "9.2.0.0", "6.6.6.6"},
     {82, 107}},
    {true, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "6.6.6.6"},
     {139}},
    {false, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "1.2.0.0", "9.2.0.0", "3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7", "6.6.6.6"},
     {80, 95, 142}},
    {false, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "1.2.0.0", "9.2.0.0", "2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8", "6.6.6.6"},
     {150, 175, 182, 197, 198}},
    {false, {"2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8", "3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7", "4.0.0.0", "4.1.0.0"},
     {57}},
    {false, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8"},
     {21, 156, 231, 235}},
    {false, {"1.2.0.0", "9.2.0.0", "3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7", "4.0.0.0", "4.1.0.0"},
     {169}},
    {false, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "1.2.0.0", "9.2.0.0", "6.6.6.6"},
     {6, 138, 140, 141, 171, 179, 196, 201, 202, 203, 217}},
    {false, {"3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7", "4.0.0.0", "4.1.0.0", "6.6.6.6"},
     {63}},
    {false, {"3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7", "4.0.0.0", "4.1.0.0"},
     {30, 104, 224}},
    {false, {"2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8", "4.0.0.0", "4.1.0.0"},
     {69, 74, 87, 92, 115, 119, 120, 132, 136, 137}},
    {false, {"9.9.9.9", "8.0.0.0", "8.8.8.8", "7.0.0.0", "7.7.7.7", "6.6.6.6"},
     {110}},
    {false, {"9.9.9.9", "3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7", "6.6.6.6"},
     {129}},
    {false, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "6.6.6.6"},
     {49}},
    {false, {"9.9.9.9", "2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8"},
     {71}},
    {false, {"9.9.9.9", "8.0.0.0", "8.8.8.8", "7.0.0.0", "7.7.7.7"},
     {204}},
    {false, {"3.0.0.0", "3.1.0.0", "7.0.0.0", "7.7.7.7"},
     {108, 144}},
    {false, {"2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8"},
     {131, 187, 191}},
    {false, {"1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0"},
     {151}},
    {false, {"1.1.0.0", "9.9.9.9", "1.2.0.0", "9.2.0.0"},
     {222}},
    {false, {"9.9.9.9", "9.0.0.0", "9.2.0.0"},
     {32}},
    {false, {"1.1.0.0", "9.9.9.9", "6.6.6.6"},
     {93}},
    {false, {"4.0.0.0", "4.1.0.0", "6.6.6.6"},
     {168}},
    {false, {"9.9.9.9", "7.0.0.0", "7.7.7.7"},
     {176, 177}},
    {false, {"1.1.0.0", "9.9.9.9"},
     {7, 184}},
    {false, {"4.0.0.0", "4.1.0.0"},
     {118, 181, 188, 192, 193, 194, 215}},
    {false, {"9.9.9.9", "6.6.6.6"},
     {145, 163}},
    {false, {"1.0.0.0", "9.0.0.0"},
     {209}},
    {false, {"1.2.0.0", "9.2.0.0"},
     {216, 218, 219, 223, 225}},
    {false, {"9.9.9.9"},
     {206, 230}},
    {false, {},
     {3, 19, 24, 31, 41, 55, 68, 72, 91, 101, 105, 127, 153, 155, 157, 165, 166, 178, 186, 208, 211, 221,
      229, 233}},
};

// Has to follow the order of ServiceTagTable, because the grid test walks both with the same index
// up to kServiceTagCount. A service added there needs its entry here at the same position.
const char* const kServices[] = {"0.0.0.0", "1.0.0.0", "1.1.0.0", "9.9.9.9", "9.0.0.0", "1.2.0.0",
                                 "9.2.0.0", "2.0.0.0", "2.1.0.0", "8.0.0.0", "8.8.8.8", "3.0.0.0",
                                 "3.1.0.0", "7.0.0.0", "7.7.7.7", "4.0.0.0", "4.1.0.0", "6.6.6.6"};

bool ExpectedOn(int number, const std::string& service) {
    for (const auto& row : kServiceRows) {
        if (std::find(row.numbers.begin(), row.numbers.end(), number) == row.numbers.end()) continue;
        const bool listed = std::find(row.services.begin(), row.services.end(), service) != row.services.end();
        // The starting service is ruled out by name because the allBut rows do not list it.
        if (row.allBut) return service != "0.0.0.0" && !listed;
        return listed;
    }
    // Reached by the unused numbers and by those past the table, such as 237 to 240 in the grid
    // test.
    return false;
}

}  // namespace

TEST(ContentsManager, EveryNumberUnderEveryServiceMatchesTheServiceTable) {
    CContentsManager contents;
    // The table itself: each number in at most one row, and only the known unused numbers missing.
    std::set<int> seen;
    // insert() reports false for a number already seen, in the same row or an earlier one, and the
    // message names that number.
    for (const auto& row : kServiceRows)
        for (int n : row.numbers) EXPECT_TRUE(seen.insert(n).second) << n;
    // Numbers run from 0 to 236, which makes 237, and seven of them have no row. A number left out
    // of the table by mistake shows up here.
    EXPECT_EQ(seen.size(), 237u - 7u);

    for (int i = 0; i < kServiceTagCount; ++i) {
        const std::string service = kServices[i];
        // Stops the test at once if the two tables disagree, since the comparisons below would
        // then be made against the wrong service.
        ASSERT_STREQ(ServiceTagTable[i], ("KV_" + service).c_str());
        contents.SetServiceTag(("KV_" + service).c_str());
        for (int n = 0; n <= 240; ++n)
            EXPECT_EQ(contents.IsContentEnabled(n), ExpectedOn(n, service)) << "KV_" << service << " content " << n;
    }
    // The last tag set above was a known one, so these have to switch everything off rather than
    // leave its table in force. They also show that a tag is matched exactly: lower-case letters
    // or a trailing space make it unknown.
    for (const char* tag : {"KV_5.0.0.0", "", "kv_1.0.0.0", "KV_1.0.0.0 "}) {
        contents.SetServiceTag(tag);
        for (int n = -1; n <= 240; ++n) EXPECT_FALSE(contents.IsContentEnabled(n)) << "'" << tag << "' " << n;
    }
    // A null tag is accepted and acts like an unknown one: content 1, on under every service but
    // the starting one, is off.
    contents.SetServiceTag(nullptr);
    EXPECT_FALSE(contents.IsContentEnabled(1));
}

TEST(ContentsManager, StartsUnderTheStartingTagWithEverythingOff) {
    CContentsManager contents;
    EXPECT_EQ(contents.GetServiceTag(), "KV_0.0.0.0");
    for (int n = 0; n <= 240; ++n) EXPECT_FALSE(contents.IsContentEnabled(n)) << n;
    contents.SetServiceTag("KV_1.1.0.0");
    EXPECT_TRUE(contents.IsContentEnabled(7));
    EXPECT_TRUE(contents.IsContentEnabled(1));
    contents.SetServiceTag("KV_1.0.0.0");
    EXPECT_FALSE(contents.IsContentEnabled(7));
    EXPECT_TRUE(contents.IsContentEnabled(1));
}

// Code that goes through GetInstance() relies on this hand-back: without it, the pointer would
// still refer to a destroyed local manager after the inner block.
TEST(ContentsManager, GlobalInstanceExistsBeforeMainAndComesBackAfterALocalOne) {
    CContentsManager* global = CContentsManager::GetInstance();
    ASSERT_NE(global, nullptr);
    {
        CContentsManager local;
        EXPECT_EQ(CContentsManager::GetInstance(), &local);
    }
    EXPECT_EQ(CContentsManager::GetInstance(), global);
}

TEST(ContentsManager, LaterRegistrationWinsAndTheListStopsAtTheFirstBadIndex) {
    CContentsManager contents;
    contents.SetServiceTag("KV_1.0.0.0");
    // The arguments are the number, the flag, then tag indices closed by -1. The numbers from 500
    // up lie beyond the built-in table, so earlier registrations cannot affect the results.
    contents.RegisterContent(500, 0, TAG_1_0_0_0, -1);
    contents.RegisterContent(500, 1, TAG_1_0_0_0, -1);
    EXPECT_TRUE(contents.IsContentEnabled(500));
    contents.RegisterContent(501, 1, TAG_1_0_0_0, -1);
    contents.RegisterContent(501, 0, TAG_1_0_0_0, -1);
    EXPECT_FALSE(contents.IsContentEnabled(501));
    // A flag other than 1 is registered but does not count as on.
    contents.RegisterContent(502, 2, TAG_1_0_0_0, -1);
    EXPECT_FALSE(contents.IsContentEnabled(502));

    // Index 18 is one past the last tag, so reading stops there: the TAG_2_0_0_0 before it counts
    // and the TAG_1_0_0_0 after it does not. The same goes for -7 and for an early -1 in the next
    // two calls.
    contents.RegisterContent(503, 1, TAG_2_0_0_0, 18, TAG_1_0_0_0, -1);
    contents.RegisterContent(504, 1, TAG_2_0_0_0, -7, TAG_1_0_0_0, -1);
    contents.RegisterContent(505, 1, TAG_2_0_0_0, -1, TAG_1_0_0_0);
    contents.RegisterContent(506, 1, TAG_2_0_0_0, TAG_1_0_0_0);  // no terminator: the list's end stops it
    for (int n : {503, 504, 505}) EXPECT_FALSE(contents.IsContentEnabled(n)) << n;
    EXPECT_TRUE(contents.IsContentEnabled(506));
    contents.SetServiceTag("KV_2.0.0.0");
    for (int n : {503, 504, 505, 506}) EXPECT_TRUE(contents.IsContentEnabled(n)) << n;
}

TEST(ContentsManager, FirstValueStaysAndOnlyRegisteredKeysTakeValues) {
    CContentsManager contents;
    // TRANSMODE takes a value without a RegisterKey call in this test, so the constructor has
    // already registered it.
    contents.SetInt("TRANSMODE", 1);
    contents.SetInt("TRANSMODE", 0);
    EXPECT_EQ(contents.GetInt("TRANSMODE"), 1);

    contents.SetString("TRANSMODEDIR", "C:\\work\\trans");
    contents.SetString("TRANSMODEDIR", "other");
    EXPECT_STREQ(contents.GetString("TRANSMODEDIR"), "C:\\work\\trans");

    // Setting an unregistered key does not create it. GetInt then answers 0 and GetString null, so
    // a 0 from GetInt does not tell a missing key from a stored zero.
    contents.SetInt("UNKNOWN", 5);
    EXPECT_EQ(contents.GetInt("UNKNOWN"), 0);
    EXPECT_EQ(contents.GetString("UNKNOWN"), nullptr);

    // The second argument is the permission: with 0 the key exists but refuses values.
    contents.RegisterKey("CLOSED", 0);
    contents.SetInt("CLOSED", 5);
    EXPECT_EQ(contents.GetInt("CLOSED"), 0);
    // A key keeps the permission it was first registered with.
    contents.RegisterKey("CLOSED", 1);
    contents.SetInt("CLOSED", 5);
    EXPECT_EQ(contents.GetInt("CLOSED"), 0);

    contents.RegisterKey("NEG", 1);
    contents.SetInt("NEG", -123456789);
    EXPECT_EQ(contents.GetInt("NEG"), -123456789);

    // An empty value is not stored, so a later one still can be.
    contents.RegisterKey("LATE", 1);
    contents.SetValue("LATE", "x", 0);
    contents.SetString("LATE", "later");
    EXPECT_STREQ(contents.GetString("LATE"), "later");
}

TEST(ContentsManager, GetValueCopiesExactlyTheStoredBytesOrNothing) {
    CContentsManager contents;
    contents.RegisterKey("BLOCK", 1);
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    contents.SetValue("BLOCK", data, 5);

    uint8_t shortBuffer[4] = {9, 9, 9, 9};
    // Five bytes do not fit in four, so the call returns 0 and copies nothing, not even the part
    // that would fit.
    EXPECT_EQ(contents.GetValue("BLOCK", shortBuffer, 4), 0);
    EXPECT_EQ(std::vector<uint8_t>(shortBuffer, shortBuffer + 4), std::vector<uint8_t>(4, 9));

    uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(contents.GetValue("BLOCK", buffer, 8), 1);
    // The 9 right after the data shows that no terminator is written behind the copied bytes.
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 9, 9, 9}));
    EXPECT_EQ(contents.GetValue("MISSING", buffer, 8), 0);

    // A block longer than an int is not read as one; a shorter one fills only its own bytes.
    EXPECT_EQ(contents.GetInt("BLOCK"), 0);
    contents.RegisterKey("TWO", 1);
    const uint8_t two[2] = {0x34, 0x12};
    contents.SetValue("TWO", two, 2);
    // The bytes 0x34 and 0x12 land in the low half of the int, and the upper half has to be zero
    // for the result to be 0x1234.
    EXPECT_EQ(contents.GetInt("TWO"), 0x1234);
}

TEST(ContentsManager, AnIntReadAsTextStillEnds) {
    CContentsManager contents;
    // Four 0x41 bytes hold no zero, so the text can end after four characters only if the store
    // keeps a terminator behind the value.
    contents.SetInt("TRANSMODE", 0x41414141);
    const char* text = contents.GetString("TRANSMODE");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), 4u);
}

TEST(ContentsManager, ResetKeysRefusesWhileAValueIsHeld) {
    CContentsManager contents;
    contents.RegisterKey("EXTRA", 1);
    EXPECT_EQ(contents.ResetKeys(), 1);
    contents.SetInt("EXTRA", 3);
    EXPECT_EQ(contents.GetInt("EXTRA"), 0);  // the reset dropped the key

    contents.SetInt("TRANSMODE", 1);
    EXPECT_EQ(contents.ResetKeys(), 0);
    EXPECT_EQ(contents.GetInt("TRANSMODE"), 1);

    contents.ClearValues();
    EXPECT_EQ(contents.GetInt("TRANSMODE"), 0);
    EXPECT_EQ(contents.ResetKeys(), 1);
    // The reset brings the built-in keys back. Reading 7 also proves that the old 1 is gone, as a
    // value still held would have won over the new one.
    contents.SetInt("TRANSMODE", 7);
    EXPECT_EQ(contents.GetInt("TRANSMODE"), 7);
}

TEST(ContentsManager, DeveloperSwitchesChangeOnlyTheCurrentServiceAndSkipWhatDoesNotParse) {
    CContentsManager contents;
    contents.SetServiceTag("KV_8.0.0.0");
    ASSERT_FALSE(contents.IsContentEnabled(221));
    ASSERT_TRUE(contents.IsContentEnabled(98));
    // Both comma and semicolon separate entries, and a leading minus switches a content off. The
    // space and the x before 30 are passed over, while the empty entry and the number out of range
    // are skipped without ending the list, so 153 is still reached.
    contents.SwitchDeveloperContents("221, x30;-98,,999999,153");
    for (int n : {221, 30, 153}) EXPECT_TRUE(contents.IsContentEnabled(n)) << n;
    EXPECT_FALSE(contents.IsContentEnabled(98));
    EXPECT_FALSE(contents.IsContentEnabled(999999)) << "out of range";
    contents.SetServiceTag("KV_9.9.9.9");
    EXPECT_FALSE(contents.IsContentEnabled(221)) << "another service keeps its table";
    // An unknown service has no table to change; no list changes nothing.
    contents.SetServiceTag("KV_5.5.5.5");
    contents.SwitchDeveloperContents("221");
    contents.SwitchDeveloperContents(nullptr);
    EXPECT_FALSE(contents.IsContentEnabled(221));
}
