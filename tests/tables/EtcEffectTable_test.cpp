// The effect and ambient-sound catalogue, on records written field by field from the tables' byte tables.
#include "support/LeBytes.h"
#include "support/TestKit.h"
#include "tables/EtcEffectTable.h"

#include <gtest/gtest.h>

namespace {

// One EtcEffect.bin record, field by field from the byte table.
std::string EtcRecord(int32_t id, const std::string& model, const std::string& effect, const std::string& sound,
                      const std::string& material, float u, float v) {
    kit::LeBytes b;
    b.I32(id).Text(model, 50).Text(effect, 50).Text(sound, 50).Text(material, 50).F32(u).F32(v);
    // The sum is 4 + 4 × 50 + 2 × 4 = 212 bytes. EXPECT is used because ASSERT macros need a void
    // function, and this one returns the record.
    EXPECT_EQ(b.Size(), 212u);
    return b.Str();
}

std::string FarRecord(int32_t id, const std::string& t0, const std::string& t6, const std::string& t12,
                      const std::string& t18, int32_t region) {
    kit::LeBytes b;
    b.I32(id).Text(t0, 50).Text(t6, 50).Text(t12, 50).Text(t18, 50).I32(region);
    // Here 4 + 4 × 50 + 4 = 208; the region id sits in the last four bytes.
    EXPECT_EQ(b.Size(), 208u);
    return b.Str();
}

TEST(CEtcEffectTable, ModelsAndFarSoundsByRegion) {
    kit::TempDataRoot root;
    // Records 1 and 2 share a name, and record 3 differs from them by one capital letter, so the
    // file exercises both duplicates and case. The 100 trailing bytes fall short of the 212 a
    // record needs.
    root.WriteFile("data/EtcEffect.bin", EtcRecord(1, "tree.nmd", "First", "", "", 0, 0) +
                                             EtcRecord(2, "tree.nmd", "Second", "", "", 0, 0) +
                                             EtcRecord(3, "Tree.nmd", "Upper", "", "", 1.5f, 0) +
                                             std::string(100, '\x01'));  // a short last record
    root.WriteFile("data/FarDistanceAmbiSound.bin",
                   FarRecord(1, "a0", "", "", "", 0) + FarRecord(2, "r5", "", "", "", 5) + FarRecord(3, "b0", "", "", "", 0) +
                       FarRecord(4, "c0", "", "", "", 0) + FarRecord(5, "big", "", "", "", -1));
    CEtcEffectTable table(root.Path() + "\\data");
    // ASSERT stops the test here on null, before the next line dereferences the result.
    ASSERT_NE(table.FindByModel("tree.nmd"), nullptr);
    EXPECT_EQ(table.FindByModel("tree.nmd")->EffectName, "First");
    EXPECT_EQ(table.FindByModel("Tree.nmd")->EffectName, "Upper");
    EXPECT_FLOAT_EQ(table.FindByModel("Tree.nmd")->UVShiftU, 1.5f);
    EXPECT_EQ(table.FindByModel("TREE.nmd"), nullptr);

    EXPECT_EQ(table.GetFarSoundCount(0), 3);
    ASSERT_NE(table.GetFarSound(2, 0), nullptr);
    // The index counts within the region, not within the file: region 0 holds records 1, 3 and 4,
    // so index 2 is "c0", the fourth record.
    EXPECT_EQ(table.GetFarSound(2, 0)->T0Sound, "c0");
    EXPECT_EQ(table.GetFarSound(3, 0), nullptr);
    EXPECT_EQ(table.GetFarSoundCount(5), 1);
    EXPECT_EQ(table.GetFarSound(0, 5)->ID, 2);
    EXPECT_EQ(table.GetFarSoundCount(7), 0);
    EXPECT_EQ(table.GetFarSound(0, 7), nullptr);
    EXPECT_EQ(table.GetFarSoundCount(0xFFFFFFFFu), 1);  // the region id compares unsigned
    // Three whole records give two models, since the second "tree.nmd" adds none and the short
    // tail is dropped.
    EXPECT_EQ(table.GetModelCount(), 2u);
    EXPECT_EQ(table.GetFarSoundTotal(), 5u);

    // A folder without the files still yields a usable table that answers with null and zero.
    CEtcEffectTable empty(root.Path() + "\\missing");
    EXPECT_EQ(empty.FindByModel("tree.nmd"), nullptr);
    EXPECT_EQ(empty.GetFarSoundCount(0), 0);
}

}  // namespace
