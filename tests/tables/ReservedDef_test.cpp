/*
 * Checks the store of reserved definitions, in which a key names a group and each sub-key in it
 * holds one typed value. ParseArgs reads text such as "NAME = value; NAME = value" into a group,
 * and the getters read it back by group and sub-key index. A store built on a folder with its file
 * parses the records at construction; without the file it starts empty, which lets the parser be
 * tested alone. The last test runs the repository's own definitions through the same parser.
 */
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/ReservedDef.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

// Looks up the sub-key's number by name, so the tests do not depend on the numbering outside
// NameIndexes.
int Sub(const char* name) { return CReservedDef::GetSubKeyIndex(name); }

// def is initialized from root.Path(), so root has to stay declared before it.
class ReservedDefTest : public ::testing::Test {
protected:
    kit::TempDataRoot root;
    CReservedDef def{(root.Path() + "\\data").c_str()};  // no file: empty store
};

// Names match without regard to case, and an unknown, empty or null key gives -1. Stored
// definitions are addressed by these numbers, so a name added in the middle of a list would shift
// the ones after it.
TEST_F(ReservedDefTest, NameIndexes) {
    EXPECT_EQ(CReservedDef::GetKeyIndex("KEY_LACON_DUN_5F"), 0);
    EXPECT_EQ(CReservedDef::GetKeyIndex("key_local_address"), 21);
    EXPECT_EQ(CReservedDef::GetKeyIndex("KEY_BATTLE_POINT"), 278);
    EXPECT_EQ(CReservedDef::GetKeyIndex("KEY_FTG_TICKET"), 343);
    EXPECT_EQ(CReservedDef::GetKeyIndex("KEY_NONE"), -1);
    EXPECT_EQ(CReservedDef::GetKeyIndex(""), -1);
    EXPECT_EQ(CReservedDef::GetKeyIndex(nullptr), -1);
    EXPECT_EQ(Sub("SKEY_QUESTID"), 0);
    // The spelling SEKY is the one in the name list, and the lookup needs it exactly so.
    EXPECT_EQ(Sub("SEKY_REINFORCE_EFFECT_LV_1"), 27);
    EXPECT_EQ(Sub("SKEY_FTG_TICKET_FOR_KASA"), 199);
    EXPECT_EQ(Sub("skey_level_pet_1"), 18);
}

TEST_F(ReservedDefTest, ParsesTheItemKinds) {
    // The result is the number of items stored. Spaces and a comment around a value are skipped,
    // and the last item counts without a closing semicolon.
    EXPECT_EQ(def.ParseArgs("SKEY_LEVEL_PET_1 = 30; SKEY_ITEM_COST = 1.5 /* rate */ ; SKEY_PORTALNAME = \"PORTAL_H01\"", 5), 3);
    EXPECT_EQ(def.GetInt(5, Sub("SKEY_LEVEL_PET_1")), 30);
    EXPECT_EQ(def.GetInt64(5, Sub("SKEY_LEVEL_PET_1")), 30);
    EXPECT_EQ(def.FindEntry(5, Sub("SKEY_LEVEL_PET_1"))->kind, CReservedDef::kInt64);
    EXPECT_FLOAT_EQ(def.GetFloat(5, Sub("SKEY_ITEM_COST")), 1.5f);
    EXPECT_STREQ(def.GetText(5, Sub("SKEY_PORTALNAME")), "PORTAL_H01");
    // A second dot ends the number, so 1.2.3 is stored as 1.2. A bare word becomes a text, and a
    // semicolon inside quotes belongs to the text instead of ending the item.
    EXPECT_EQ(def.ParseArgs("SKEY_TEXRATE_MIN = -3;SKEY_TEXRATE_MAX=1.2.3;SKEY_SALE=word;SKEY_ENABLE=\"a b;c\"", 6), 4);
    EXPECT_EQ(def.GetInt64(6, Sub("SKEY_TEXRATE_MIN")), -3);
    EXPECT_FLOAT_EQ(def.GetFloat(6, Sub("SKEY_TEXRATE_MAX")), 1.2f);
    EXPECT_STREQ(def.GetText(6, Sub("SKEY_SALE")), "word");
    EXPECT_STREQ(def.GetText(6, Sub("SKEY_ENABLE")), "a b;c");
    EXPECT_EQ(def.ParseArgs("SKEY_BUGFTP = 9999999999", 7), 1);
    EXPECT_EQ(def.GetInt64(7, Sub("SKEY_BUGFTP")), 9999999999);
    // GetInt returns the low 32 bits of the stored value: 9999999999 - 2 * 4294967296 =
    // 1410065407. Values that may exceed 32 bits have to be read with GetInt64.
    EXPECT_EQ(def.GetInt(7, Sub("SKEY_BUGFTP")), int32_t(uint32_t(9999999999 & 0xFFFFFFFF)));
    // Any kind reads as a text of its own bytes: 30 is the byte 0x1E, 1.5 begins with a zero byte.
    EXPECT_STREQ(def.GetText(5, Sub("SKEY_LEVEL_PET_1")), "\x1E");
    EXPECT_STREQ(def.GetText(5, Sub("SKEY_ITEM_COST")), "");
    EXPECT_EQ(def.FindEntry(5, Sub("SKEY_ITEM_COST"))->size, 4u);
    // The size of a text includes its closing zero byte: ten characters and one more make 11.
    EXPECT_EQ(def.FindEntry(5, Sub("SKEY_PORTALNAME"))->size, 11u);
}

// The result is the item count on success. After an error it is 0 where a value was still pending,
// which is then stored, and -1 in the other failing rows. An earlier item can remain after -1: the
// repeated sub-key is refused and the first value, 5, stays.
TEST_F(ReservedDefTest, GrammarErrors) {
    struct Case {
        const char* args;
        int result;
        const char* stored;  // sub-key expected to hold a value afterwards, or null
    } cases[] = {
        {"", -1, nullptr},
        {"SKEY_LEVEL_MAX_30=5;SKEY_LEVEL_MAX_30=6;", -1, "SKEY_LEVEL_MAX_30"},
        {"SKEY_TEXRATE_MIN 3;", -1, nullptr},
        {"SKEY_PORTALNAME\"x\";", -1, nullptr},
        {"SKEY_PORTALNAME=\"\";", -1, nullptr},
        {"SKEY_PORTALNAME=\"open;", -1, nullptr},
        {"SKEY_NOT_A_KEY=1;", -1, nullptr},
        {"SKEY_SALE=1 / x", 0, "SKEY_SALE"},       // the pending value is still stored
        {"SKEY_SALE=1 /* open", 0, "SKEY_SALE"},
        {"SKEY_SALE=1 2;", 0, "SKEY_SALE"},         // digit with a value pending
        {"SKEY_SALE=-x;", -1, nullptr},
        {"SKEY_SALE=1#;", 0, "SKEY_SALE"},
        {"=1;", -1, nullptr},
        {";", -1, nullptr},
        {"SKEY_SALE=1;   ", 1, "SKEY_SALE"},
    };
    // Each case gets its own group, because a sub-key repeated within one group is an error. The
    // groups follow the order of the cases, and the checks on 301 and 309 after the loop rely on
    // that order.
    int group = 300;
    for (const Case& c : cases) {
        CReservedDef& d = def;
        EXPECT_EQ(d.ParseArgs(c.args, group), c.result) << c.args;
        if (c.stored) {
            EXPECT_NE(d.FindValue(group, Sub(c.stored)), nullptr) << c.args;
        }
        ++group;
    }
    // "SKEY_SALE=1 2;": the error at "2" leaves 1 pending, which the end still stores.
    EXPECT_EQ(def.GetInt(309, Sub("SKEY_SALE")), 1);
    EXPECT_EQ(def.GetInt(301, Sub("SKEY_LEVEL_MAX_30")), 5);
}

// The number getters answer -1 for an absent value, which a stored -1 would match. FindValue tells
// the two apart by returning null.
TEST_F(ReservedDefTest, AbsentValues) {
    EXPECT_EQ(def.GetInt(0, 0), -1);
    EXPECT_FLOAT_EQ(def.GetFloat(0, 0), -1.0f);
    EXPECT_EQ(def.GetInt64(0, 0), -1);
    EXPECT_EQ(def.GetText(0, 0), nullptr);
    EXPECT_EQ(def.FindValue(0, 0), nullptr);
}

TEST(ReservedDefFile, LoadsEveryKnownRecordIncludingDisabled) {
    kit::TempDataRoot root;
    // Records written from the file's byte table: i32 Disable, Key in 50 bytes, Args in 258 bytes.
    auto record = [](int32_t disable, const std::string& key, const std::string& args) {
        // One record is 4 + 50 + 258 = 312 bytes, built without the table layout, so the test also
        // checks the layout against the bytes.
        return kit::LeBytes().I32(disable).Text(key, 50).Text(args, 258).Str();
    };
    std::string args(258, ' ');
    args.replace(0, 19, "SKEY_LEVEL_PET_2=7;");
    // 240 + 18 = 258, so the field is full and has no closing zero. The parser must stop at the
    // field's length, or it would read past the record.
    args.replace(240, 18, "SKEY_LEVEL_PET_3=9");  // an item that ends at the field's last byte
    root.WriteFile("data/ReservedDef.bin",
                   record(1, "KEY_LACON_DUN_5F", "SKEY_QUESTID = 5101;") + record(0, "KEY_UNKNOWN", "SKEY_QUESTID = 1;") +
                       record(0, "key_etc", "SKEY_LEVEL_MAX_30 = 30; SKEY_LEVEL_MAX_30 = 31; SKEY_LEVEL_MAX_50 = 50") +
                       record(0, "KEY_ITEM_PET", args));
    CReservedDef def((root.Path() + "\\data").c_str());
    EXPECT_EQ(CReservedDef::GetInstance(), &def);
    // This value comes from a record whose Disable is 1, so the flag does not keep a definition
    // out. The unknown key after it is passed over without stopping the load.
    EXPECT_EQ(def.GetInt(0, 0), 5101);
    EXPECT_EQ(def.GetInt(5, Sub("SKEY_LEVEL_MAX_30")), 30);
    EXPECT_EQ(def.GetInt(5, Sub("SKEY_LEVEL_MAX_50")), -1);  // dropped after the error
    EXPECT_EQ(def.GetInt(1, Sub("SKEY_LEVEL_PET_2")), 7);
    EXPECT_EQ(def.GetInt(1, Sub("SKEY_LEVEL_PET_3")), 9);
}

TEST(ReservedDefFile, RepositoryDefinitionsParseWithoutErrors) {
    std::vector<uint8_t> source, bytes;
    ASSERT_TRUE(plat::ReadWholeFile(kit::SourceDir() + "/data/tables/ReservedDef.tsv", source));
    std::string err;
    ASSERT_TRUE(ImportTableText(ReservedDefTableLayout(),
                                std::string_view(reinterpret_cast<const char*>(source.data()), source.size()), bytes, err))
        << err;
    kit::TempDataRoot root;
    root.WriteFile("data/ReservedDef.bin", bytes);
    CReservedDefRecordTable table;
    ASSERT_EQ(table.LoadFile((root.Path() + "/data/ReservedDef.bin").c_str()), 1);
    CReservedDef scratch((root.Path() + "/none").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        // Columns 1 and 2 are the key and its arguments; column 0 is the Disable number.
        std::string key(table.GetText(i, 1)), args(table.GetText(i, 2));
        EXPECT_NE(CReservedDef::GetKeyIndex(key.c_str()), -1) << key;
        // Each record is parsed into a group of its own, so two records with the same key cannot
        // fail on a shared sub-key. A result above 0 means that items were stored and no error was
        // met.
        EXPECT_GT(scratch.ParseArgs(args.c_str(), 1000 + i), 0) << args;
    }
    CReservedDef def((root.Path() + "\\data").c_str());
    EXPECT_EQ(def.GetInt(0, 0), 5101);
    EXPECT_STREQ(def.GetText(CReservedDef::GetKeyIndex("KEY_SEASON_BG"), Sub("SKEY_CURRENT_SEASON")), "SPRING");
}

}  // namespace
