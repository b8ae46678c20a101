/*
 * Writes small binary tables to a temporary folder and loads them through the different entry
 * points of the record tables. Most checks compare two things: the load result, which is 0 for a
 * damaged or refused file, and the record count, which shows how much was kept or which of several
 * files was read. The service index and the translators' settings change which file a load opens,
 * so the tests set them before loading. Player tables, whose records carry lists of sub-records,
 * come last.
 */
#include "support/TableKit.h"
#include "tables/RecordTable.h"
#include "tables/TableSchemas.h"

#include "app/state/ContentsManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const TableLayout& SmallLayout() {
    static const TableLayout layout = LayoutBuilder("small.bin", 8).Int32("ID", 0).Int32("Value", 4).Build();
    return layout;
}

// Record i holds ID i + 1 and Value 100 + i, so a value read back tells which record it came from.
// The tail is added raw: Records(3, "12345") is 3 * 8 + 5 = 29 bytes, three whole records and a
// partial one.
std::string Records(int count, const std::string& tail = {}) {
    kit::RecordFileBuilder b(SmallLayout());
    for (int i = 0; i < count; ++i) b.Add().Set("ID", i + 1).Set("Value", 100 + i);
    return b.AppendRaw(tail).Bytes();
}

class RecordTableTest : public ::testing::Test {
protected:
    // The service index outlives a single test, so it is put back to 0 on both sides; a leftover 2
    // or 4 would send later service loads to variant files.
    void SetUp() override { SetServiceIndex(0); }
    void TearDown() override {
        SetServiceIndex(0);
    }
    std::string Write(const std::string& name, const std::string& bytes) { return root.WriteFile("data/" + name, bytes); }
    kit::TempDataRoot root;
};

TEST_F(RecordTableTest, WholeEmptyAndTrailingPartialFilesThroughEveryLoad) {
    struct Case {
        std::string bytes;
        int records;
        int result;
    } cases[] = {{"", 0, 1}, {Records(3), 3, 1}, {Records(3, "12345"), 3, 0}, {Records(2, "abcd"), 2, 0}};
    using Loader = int (CRecordTable::*)(const char*);
    // With service index 0 and no translators' folder set, all five loads read the same plain file
    // and must agree.
    Loader loaders[] = {&CRecordTable::LoadFile, &CRecordTable::LoadServiceFile, &CRecordTable::LoadServiceFileByRecord,
                        &CRecordTable::LoadFileByRecord, &CRecordTable::LoadExistingFile};
    for (const Case& c : cases) {
        std::string path = Write("T.bin", c.bytes);
        for (Loader load : loaders) {
            CSchemaTable table(SmallLayout());
            EXPECT_EQ((table.*load)(path.c_str()), c.result) << c.bytes.size() << " bytes";
            // A result of 0 does not mean an empty table: the whole records before a partial one
            // are kept.
            ASSERT_EQ(table.GetRecordCount(), c.records);
            if (c.records) {
                EXPECT_EQ(table.GetInt(c.records - 1, 1), 100 + c.records - 1);
            }
        }
    }
}

// A table of 32 MB or more lives in a block mapped apart; one given back is reused by the next large
// load. Every record reads back through both, a trailing partial record still counts as damage, and
// a smaller table after a larger one reads only its own records.
TEST_F(RecordTableTest, LargeTablesReadWholeThroughAFreshAndAReusedBlock) {
    static const TableLayout layout = LayoutBuilder("large.bin", 1024).Int32("ID", 0).Int32("Value", 4).Build();
    // 33 MB in 1024-byte records is 33792 records, just over the 32 MB (32768 records) from which
    // the separate block is used.
    const int large = (33 << 20) / 1024;
    std::string bytes(size_t(large) * 1024, '\0');
    for (int i = 0; i < large; ++i) {
        const int32_t fields[2] = {i + 1, 100 + i};
        std::memcpy(&bytes[size_t(i) * 1024], fields, sizeof fields);
    }
    const std::string whole = Write("Large.bin", bytes);
    // Cutting 1000 records leaves 32792, still above the 32768 that make 32 MB, so the damaged
    // file also goes through the large block. The three extra bytes are its partial record.
    const std::string damaged = Write("Damaged.bin", bytes.substr(0, bytes.size() - 1024 * 1000) + "xyz");
    struct Case {
        const std::string* path;
        int records;
        int result;
    } cases[] = {{&whole, large, 1}, {&whole, large, 1}, {&damaged, large - 1000, 0}, {&whole, large, 1}};
    for (const Case& c : cases) {
        // The table must die at the end of each pass: that gives its block back for the next load
        // to reuse.
        CSchemaTable table(layout);
        EXPECT_EQ(table.LoadFile(c.path->c_str()), c.result);
        ASSERT_EQ(table.GetRecordCount(), c.records);
        for (int i : {0, c.records / 2, c.records - 1}) {
            EXPECT_EQ(table.GetInt(i, 0), i + 1);
            EXPECT_EQ(table.GetInt(i, 1), 100 + i);
        }
    }
}

TEST_F(RecordTableTest, ExtensionMissingFileAndCase) {
    std::string path = Write("T.BIN", Records(2));
    CSchemaTable table(SmallLayout());
    EXPECT_EQ(table.LoadFile((root.Path() + "\\DATA\\t.bin").c_str()), 1);  // the resolver matches any case
    EXPECT_EQ(table.GetRecordCount(), 2);
    // These three files hold two good records each, so a refusal can only come from the name.
    std::string txt = Write("T.txt", Records(2));
    std::string noDot = Write("Tbin", Records(2));
    std::string cph = Write("T.cph", Records(2));
    for (const std::string& p : {txt, noDot, cph}) {
        CSchemaTable t(SmallLayout());
        EXPECT_EQ(t.LoadFile(p.c_str()), 0);
        EXPECT_EQ(t.LoadFileByRecord(p.c_str()), 0);
        EXPECT_EQ(t.GetRecordCount(), 0);
    }
    // Load itself has no extension test.
    CSchemaTable direct(SmallLayout());
    EXPECT_EQ(direct.Load(txt.c_str(), -1), 1);
    EXPECT_EQ(direct.GetRecordCount(), 2);
    CSchemaTable missing(SmallLayout());
    EXPECT_EQ(missing.LoadFile((root.Path() + "/data/none.bin").c_str()), 0);
    EXPECT_EQ(missing.LoadExistingFile((root.Path() + "/data/none.bin").c_str()), 0);
}

TEST_F(RecordTableTest, ReadRecordsCountsAndEndOfFile) {
    std::string bytes = Records(3, "xy");
    CTableFile file;
    file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    CSchemaTable table(SmallLayout());
    // Asking for no records succeeds and leaves the file position alone, so the next read still
    // starts at the first record.
    EXPECT_EQ(table.ReadRecords(file, 0), 1);
    EXPECT_EQ(table.ReadRecords(file, 2), 1);
    EXPECT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(table.ReadRecords(file, 1), 1);
    EXPECT_EQ(table.ReadRecords(file, 1), 0);  // the 2-byte tail
    EXPECT_EQ(table.GetRecordCount(), 3);
    EXPECT_EQ(table.ReadRecords(file, 1), 0);  // already at the end
    // Loading twice appends; Clear empties.
    std::string path = Write("T.bin", Records(2));
    EXPECT_EQ(table.LoadFile(path.c_str()), 1);
    // The three records read from memory stay, and the file adds two: 3 + 2 = 5.
    EXPECT_EQ(table.GetRecordCount(), 5);
    table.Clear();
    EXPECT_EQ(table.GetRecordCount(), 0);
    EXPECT_EQ(table.GetRecord(0), nullptr);
}

TEST_F(RecordTableTest, ServiceVariantNames) {
    SetServiceIndex(4);
    // The table name is matched in any case and keeps its own spelling, while the extension comes
    // out in lower case.
    EXPECT_EQ(MakeServiceVariantTableName("C:\\game\\data\\monster.BIN"), "C:\\game\\data\\monster_Drop.bin");
    EXPECT_EQ(MakeServiceVariantTableName("C:\\game\\data\\ItemArmor.bin"), "C:\\game\\data\\ItemArmor_Drop.bin");
    // Ten tables get the "_Drop" variant: Portal.bin and ItemWeapon.bin keep their plain names.
    EXPECT_EQ(MakeServiceVariantTableName("C:\\game\\data\\ItemWeapon.bin"), "");
    EXPECT_EQ(MakeServiceVariantTableName("C:\\game\\data\\portal.BIN"), "");
    EXPECT_EQ(MakeServiceVariantTableName("C:\\game\\data\\Text.bin"), "");
    EXPECT_EQ(MakeServiceVariantTableName("C:\\game\\data\\Monster.txt"), "");
    // Index 2 uses "_Normal" and, unlike index 4, covers Portal.bin and ItemWeapon.bin too.
    SetServiceIndex(2);
    EXPECT_EQ(MakeServiceVariantTableName("data\\Monster.bin"), "data\\Monster_Normal.bin");
    EXPECT_EQ(MakeServiceVariantTableName("Npc.bin"), "Npc_Normal.bin");
    EXPECT_EQ(MakeServiceVariantTableName("data\\Portal.bin"), "data\\Portal_Normal.bin");
    EXPECT_EQ(MakeServiceVariantTableName("data\\ItemWeapon.bin"), "data\\ItemWeapon_Normal.bin");
    SetServiceIndex(3);
    // Under index 3 the name comes back unchanged, which is not the same as the empty answer for a
    // table without a variant.
    EXPECT_EQ(MakeServiceVariantTableName("data\\Exp.bin"), "data\\Exp.bin");
    // The same table at the end of a 258-character path gets an empty name, so the length alone
    // decides here.
    EXPECT_EQ(MakeServiceVariantTableName((std::string(250, 'a') + "\\Exp.bin").c_str()), "");
    for (int index : {0, 1, 5, 7, 13}) {
        SetServiceIndex(index);
        EXPECT_FALSE(IsServiceVariantTable("data\\Monster.bin")) << index;
    }
    SetServiceIndex(2);
    // 14 and -1 are out of range and ignored, leaving the 2 set just before.
    SetServiceIndex(14);
    SetServiceIndex(-1);
    EXPECT_EQ(GetServiceIndex(), 2);
}

TEST_F(RecordTableTest, ServiceLoadsReadTheVariantWithoutFallBack) {
    // The record count tells which file was read: 1 for the plain file, 4 for "_Drop", 2 for
    // "_Normal".
    std::string weapon = Write("ItemWeapon.bin", Records(1));
    Write("ItemWeapon_Drop.bin", Records(4));
    Write("ItemWeapon_Normal.bin", Records(2));
    std::string portal = Write("Portal.bin", Records(1));
    Write("Portal_Drop.bin", Records(4));
    Write("Portal_Normal.bin", Records(2));
    std::string armor = Write("ItemArmor.bin", Records(1));
    Write("ItemArmor_Drop.bin", Records(4));
    std::string monster = Write("Monster.bin", Records(1));
    struct Case {
        int service;
        std::string path;
        int records;
    } cases[] = {{4, weapon, 1}, {4, portal, 1}, {4, armor, 4}, {2, weapon, 2}, {2, portal, 2}, {0, portal, 1}};
    // Under index 4 weapon and portal give 1 although their "_Drop" files exist, because these
    // tables have no variant there. LoadFile ignores the index and reads the plain file every
    // time.
    for (const Case& c : cases) {
        SetServiceIndex(c.service);
        CSchemaTable whole(SmallLayout()), byRecord(SmallLayout()), plainLoad(SmallLayout());
        EXPECT_EQ(whole.LoadServiceFile(c.path.c_str()), 1);
        EXPECT_EQ(whole.GetRecordCount(), c.records) << c.service << " " << c.path;
        EXPECT_EQ(byRecord.LoadServiceFileByRecord(c.path.c_str()), 1);
        EXPECT_EQ(byRecord.GetRecordCount(), c.records) << c.service << " " << c.path;
        EXPECT_EQ(plainLoad.LoadFile(c.path.c_str()), 1);
        EXPECT_EQ(plainLoad.GetRecordCount(), 1);
    }
    SetServiceIndex(4);
    // The plain Monster.bin is present with one record, yet the load fails rather than use it.
    CSchemaTable noVariant(SmallLayout());
    EXPECT_EQ(noVariant.LoadServiceFile(monster.c_str()), 0);  // Monster_Drop.bin is missing
    EXPECT_EQ(noVariant.GetRecordCount(), 0);
}

TEST_F(RecordTableTest, TranslatorsRedirectReadsTheFolderTheSettingNames) {
    // Counts again name the source: 1 is the plain file, 3 the work folder, 5 the outside one. The
    // redirect looks for data\Text.bin below the folder that is set.
    std::string path = Write("Text.bin", Records(1));
    root.WriteFile("data/work/data/Text.bin", Records(3));
    root.WriteFile("outside/data/Text.bin", Records(5));
    CContentsManager contents;  // the translators' mode settings of this test only
    auto translators = [&contents](const std::string& dir) {
        // Old settings are cleared first, so a case cannot pass on the folder of the one before
        // it.
        contents.ClearValues();
        contents.ResetKeys();
        contents.SetInt("TRANSMODE", 1);
        contents.SetString("TRANSMODEDIR", dir.c_str());
    };
    struct Case {
        std::string dir;
        int records;
    } cases[] = {{root.Path() + "\\data\\work", 3},  // a full folder, as start-up stores it
                 {root.Path() + "\\DATA\\Work", 3},  // resolved like any game path
                 {root.Path() + "/outside", 5},
                 {"", 1},
                 {root.Path() + "\\missing", 1},
                 {root.Path() + "\\" + std::string(260, 'w'), 1}};  // longer than a path may be
    for (const Case& c : cases) {
        translators(c.dir);
        CSchemaTable table(SmallLayout());
        // A folder that is empty, missing or too long is no error: the load falls back to the
        // plain file and still answers 1.
        EXPECT_EQ(table.LoadFile(path.c_str()), 1) << c.dir;
        EXPECT_EQ(table.GetRecordCount(), c.records) << c.dir;
    }
    // The record-by-record loads never redirect; LoadExistingFile needs the plain file.
    translators(root.Path() + "\\data\\work");
    CSchemaTable byRecord(SmallLayout()), existing(SmallLayout());
    EXPECT_EQ(byRecord.LoadFileByRecord(path.c_str()), 1);
    EXPECT_EQ(byRecord.GetRecordCount(), 1);
    root.WriteFile("data/work/data/Only.bin", Records(2));
    EXPECT_EQ(existing.LoadExistingFile((root.Path() + "/data/Only.bin").c_str()), 0);
}

TEST(ContainedPath, RejectsClimbingAbsoluteAndDrives) {
    // Two dots inside a name, as in "x..y", are fine; only a whole ".." part counts as climbing.
    for (const char* good : {"work", "a\\b", "a/b.rdf", "x..y"}) EXPECT_TRUE(IsContainedRelativePath(good)) << good;
    // A ".." part is refused even where the path would end up inside the folder, as in "a/..".
    // "c:x" has no slash after the drive but still leaves the folder, being relative to that
    // drive's current directory.
    for (const char* bad : {"", "..", "a\\..\\b", "../a", "/etc", "\\x", "C:\\x", "c:x", "a/.."})
        EXPECT_FALSE(IsContainedRelativePath(bad)) << bad;
}

TEST_F(RecordTableTest, PlayerTableKeepsSubRecordListsParallel) {
    static const TableLayout playerLayout = LayoutBuilder("player.bin", 732).Int32("ID", 0).Build();
    // Builds one player entry: a 732-byte record, a 4-byte count, then sub-records of 120 bytes.
    // The count and the number really written are separate, so a file can promise more than it
    // holds. Numbers are stored in the lowest byte only and must stay small. entry(1, 2, 2) takes
    // 732 + 4 + 240 = 976 bytes.
    auto entry = [](int id, int count, int subs) {
        std::string s(732, '\0');
        s[0] = char(id);
        std::string n(4, '\0');
        n[0] = char(count);
        s += n;
        for (int i = 0; i < subs; ++i) {
            std::string sub(120, '\0');
            sub[0] = char(id * 10 + i);
            s += sub;
        }
        return s;
    };
    struct Case {
        std::string bytes;
        int records, result;
    } cases[] = {
        {entry(1, 2, 2) + entry(2, 0, 0), 2, 1},
        {"", 0, 1},
        {entry(1, 1, 1) + std::string(732, '\0'), 1, 0},           // record without its count
        {entry(1, 1, 1) + entry(2, 3, 2), 1, 0},                  // sub-records cut short
        {entry(1, 1, 1) + std::string(100, '\0'), 1, 0},           // short record
    };
    for (const Case& c : cases) {
        std::string path = Write("Player.bin", c.bytes);
        CPlayerRecordTable table(playerLayout);
        EXPECT_EQ(table.LoadWithSubRecords(path.c_str()), c.result);
        // A record counts only when its count and all its sub-records were read too. entry(2, 3,
        // 2) has a whole record but one sub-record too few, so it is dropped and the entry before
        // it stays.
        EXPECT_EQ(table.GetRecordCount(), c.records);
        for (int i = 0; i < table.GetRecordCount(); ++i) EXPECT_EQ(table.GetRecord(i)[0], i + 1);
    }
    std::string path = Write("Player.bin", entry(1, 2, 2) + entry(2, 0, 0));
    CPlayerRecordTable table(playerLayout);
    ASSERT_EQ(table.LoadWithSubRecords(path.c_str()), 1);
    EXPECT_EQ(table.GetSubRecordCount(0), 2);
    EXPECT_EQ(table.GetSubRecordCount(1), 0);
    // Sub-record i of record id starts with id * 10 + i, so the second one of record 1 starts with
    // 11.
    EXPECT_EQ(table.GetSubRecord(0, 1)[0], 11);
    // An index past the end of a record's list, here an empty one, answers null.
    EXPECT_EQ(table.GetSubRecord(1, 0), nullptr);
    EXPECT_EQ(table.LoadWithSubRecords((root.Path() + "/data/Player.txt").c_str()), 0);
}

}  // namespace
