/*
 * Tests the style manager against a small Style.bin written afresh for each fixture test. The
 * fixture builds the rows and leaves the path; the test then makes a manager on shared player
 * scripts and loads the file itself. Lookups go by type and position, and positions follow the
 * sorted IDs, not the file order. The scripts turn a character code or pet kind into a column, so
 * without them those lookups give 0.
 */
#include "EntityManager/EntityScriptManager.h"
#include "support/TableKit.h"
#include "tables/RuleTableSchemas.h"
#include "tables/StyleShopMgr.h"

#include <gtest/gtest.h>

namespace {

// Two player templates: a Trinit "Rumir" and a character-type code without a column.
const EntityScriptManager* FakeScripts() {
    // Built on the first call and kept for the rest of the run, so the managers of all tests share
    // one set; a test that changed it would affect the others.
    static EntityScriptManager* scripts = [] {
        auto* m = new EntityScriptManager("");  // no tables in an empty folder
        for (auto [typeWord, race] : {std::pair<uint32_t, int32_t>{0x30102, 0x174040}, {0x30200, 0x170000}}) {
            auto player = std::make_unique<CPlayerScript>();
            player->TypeWord = typeWord;
            player->Race = race;
            m->Insert(std::move(player));
        }
        return m;
    }();
    return scripts;
}

// The expected counts and positions in the tests are worked out from these rows, so a row added
// here changes them.
class StyleShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder b(StyleTableLayout());
        // Type 1 in file order 30, 10, 20; a disabled row; a row whose Disable word is 0x100.
        b.Add().Set("ID", 30).Set("ItemType", 1).Set("KorName", "Thirty").Set("Price", -5);
        // The smallest enabled ID of type 1, so it ends up at index 0 although it is second in the
        // file; 20 follows at 1 and 30 at 2.
        b.Add().Set("ID", 10).Set("ItemType", 1).Set("KorName", "Ten").Set("Price", 100).Set("Trinit_Rumir", 7);
        b.Add().Set("ID", 20).Set("ItemType", 1).Set("KorName", "Twenty").Set("Pet_Critical", 3).Set("Pet_Stat", 9);
        b.Add().Set("ID", 5).Set("ItemType", 1).Set("Disable", 1);
        // The explicit length 4 is needed: the literal begins with a zero byte, and without a
        // length the string would end up empty. The two pieces must together fill exactly one
        // record, or the rows after it would be read shifted.
        b.AppendRaw(std::string("\0\x01\0\0", 4)).AppendRaw(std::string(216, '\0'));  // Disable 0x100, untyped ID 0
        b.Add().Set("ID", 40).Set("KorName", "Plain").Set("Price", 70).Set("Trinit_Rumir", 2);
        // Type 3 is filled while type 2 stays empty, which leaves a gap in the types for the
        // counting test.
        b.Add().Set("ID", 1).Set("ItemType", 3).Set("KorName", "Hat");
        path = b.WriteTo(root, "data/Style.bin");
    }

    kit::TempDataRoot root;
    std::string path;
};

TEST_F(StyleShopTest, FilesEnabledRowsByTypeSortedById) {
    CStyleShopMgr styles(FakeScripts());
    EXPECT_EQ(CStyleShopMgr::GetInstance(), &styles);
    ASSERT_TRUE(styles.Load((root.Path() + "\\data\\Style.bin").c_str()));
    // Three rows of type 1 and one of type 3; the disabled ID 5 is not filed.
    EXPECT_EQ(styles.GetTypedStyleCount(), 4);
    EXPECT_EQ(styles.GetUntypedStyleCount(), 2);  // the 0x100 row counts as enabled
    EXPECT_EQ(styles.GetTypeCount(), 2);

    StyleRecord out;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(styles.GetStyleRecord(1, i, out));
        EXPECT_EQ(out.id, (i + 1) * 10);
    }
    EXPECT_EQ(styles.GetStyleName(1, 0), "Ten");
    EXPECT_EQ(styles.GetStylePrice(1, 2), -5);  // widened with its sign
    EXPECT_EQ(styles.GetUntypedStyleName(0), "");
    EXPECT_EQ(styles.GetUntypedStyleName(1), "Plain");
    EXPECT_EQ(styles.GetUntypedStylePrice(1), 70);

    // Just below the first index and just past the last. The record still holds ID 30 from the
    // loop above, so these checks show that a failed lookup resets it to its defaults.
    for (int bad : {-1, 3}) {
        EXPECT_FALSE(styles.GetStyleRecord(1, bad, out));
        EXPECT_EQ(out.id, -1);
        EXPECT_EQ(out.price, 0);
        EXPECT_EQ(out.korName, "");
        EXPECT_EQ(styles.GetStyleName(1, bad), "");
        EXPECT_EQ(styles.GetStylePrice(1, bad), 0);
    }
    EXPECT_EQ(styles.GetUntypedStylePrice(2), 0);
}

// GetStyleCount changes the manager, so the order of these calls matters. Types 1 and 3 give a
// count of 2, and type 2 is refused because 2 is not below 2. Asking for type 0 files it and
// raises the count to 3; now type 2 passes, is filed as well and makes it 4. A refused type, such
// as -1, files nothing.
TEST_F(StyleShopTest, StyleCountFilesATypeWithinTheRangeThatHasNoRows) {
    CStyleShopMgr styles(FakeScripts());
    ASSERT_TRUE(styles.Load(path.c_str()));
    EXPECT_EQ(styles.GetStyleCount(1), 3);
    EXPECT_EQ(styles.GetStyleCount(2), -1);  // equal to the number of types
    EXPECT_EQ(styles.GetTypeCount(), 2);
    EXPECT_EQ(styles.GetStyleCount(0), 0);   // within range, no rows
    EXPECT_EQ(styles.GetTypeCount(), 3);     // and filed: the range grows by one
    EXPECT_EQ(styles.GetStyleCount(2), 0);
    EXPECT_EQ(styles.GetStyleCount(-1), -1);
    EXPECT_EQ(styles.GetTypeCount(), 4);
}

TEST_F(StyleShopTest, RaceAndPetValuesComeFromTheirColumns) {
    CStyleShopMgr styles(FakeScripts());
    ASSERT_TRUE(styles.Load(path.c_str()));
    EXPECT_EQ(styles.GetRaceValue(0x30102, 1, 0), 7);   // Trinit_Rumir
    EXPECT_EQ(styles.GetRaceValue(0x30200, 1, 0), 0);   // no column for the code
    EXPECT_EQ(styles.GetRaceValue(0x39999, 1, 0), 0);   // no script
    EXPECT_EQ(styles.GetRaceValue(0x30102, 1, 3), 0);   // bad index
    EXPECT_EQ(styles.GetUntypedRaceValue(0x30102, 1), 2);
    // Index 1 of type 1 is ID 20, the row that carries the pet columns.
    EXPECT_EQ(styles.GetPetValue(245, 1, 1), 3);        // Pet_Critical
    EXPECT_EQ(styles.GetPetValue(121, 1, 1), 3);
    EXPECT_EQ(styles.GetPetValue(150, 1, 1), 9);        // Pet_Stat
    EXPECT_EQ(styles.GetPetValue(151, 1, 1), 0);        // a pet kind without column
    // Kind 151 has no value column but is still a pet kind, so it gets the row's ordinary price,
    // here that of ID 10.
    EXPECT_EQ(styles.GetPetStylePrice(151, 1, 0), 100);
    EXPECT_EQ(styles.GetPetStylePrice(150, 1, 5), 0);
    EXPECT_EQ(styles.GetPetStylePrice(12, 1, 0), 0);    // not a pet kind

    // With no scripts even the pet price is 0, while the plain price of the same row still reads
    // 100.
    CStyleShopMgr noScripts(nullptr);
    ASSERT_TRUE(noScripts.Load(path.c_str()));
    EXPECT_EQ(noScripts.GetRaceValue(0x30102, 1, 0), 0);
    EXPECT_EQ(noScripts.GetPetValue(245, 1, 1), 0);
    EXPECT_EQ(noScripts.GetPetStylePrice(151, 1, 0), 0);
    EXPECT_EQ(noScripts.GetStylePrice(1, 0), 100);
}

TEST_F(StyleShopTest, MissingOrDamagedFileLeavesNoStyles) {
    CStyleShopMgr styles(FakeScripts());
    ASSERT_TRUE(styles.Load(path.c_str()));
    // A failed load also drops what the earlier, successful load had filed.
    EXPECT_FALSE(styles.Load((root.Path() + "/data/none.bin").c_str()));
    EXPECT_EQ(styles.GetTypeCount(), 0);
    EXPECT_EQ(styles.GetUntypedStyleCount(), 0);

    kit::RecordFileBuilder b(StyleTableLayout());
    // The four extra bytes keep the file from being a whole number of records, and the intact
    // first record is not kept either.
    b.Add().Set("ID", 1).Set("ItemType", 1).AppendRaw("tail");
    const std::string damaged = b.WriteTo(root, "data/Damaged.bin");
    EXPECT_FALSE(styles.Load(damaged.c_str()));
    EXPECT_EQ(styles.GetStyleCount(0), -1);
    StyleRecord out;
    EXPECT_FALSE(styles.GetStyleRecord(1, 0, out));
}

TEST(StyleShopIndexes, TypeAndPetSlots) {
    const std::pair<int, int> types[] = {{1, 0}, {5, 0}, {6, 0}, {7, 0}, {2, 1}, {3, 2}, {4, 3}, {0, -1}, {8, -1}};
    for (auto [type, slot] : types) EXPECT_EQ(CStyleShopMgr::GetTypeIndex(type), slot) << type;
    // Several kinds may share a slot, as 149 and 150 do, and slots do not simply follow the kinds:
    // 189 gives 12 but 190 gives 18. Kinds 66 and 191 give 0 here, where an unknown type gives -1.
    const std::pair<int, int> pets[] = {{67, 1},  {149, 8},  {150, 8},  {188, 11}, {189, 12}, {190, 18},
                                        {245, 13}, {249, 17}, {261, 23}, {274, 24}, {66, 0},   {191, 0}};
    for (auto [kind, slot] : pets) EXPECT_EQ(CStyleShopMgr::GetPetStyleIndex(kind), slot) << kind;
}

}  // namespace
