/*
 * Builds quest files in memory, writes them to a temporary folder, loads them through
 * CQuestInfoMap and checks what the map hands back. Tests describe records with the kit structs,
 * and MakeQuestFile turns them into bytes in the layout of the chosen version and kind. Several
 * tests put a second record after the one of interest: records lie back to back, so it reads
 * properly only when the first was consumed to its exact end. Loading also sets the global reward
 * rate, which later reward queries use, so the fixture resets it around its tests.
 */
#include "quest/QuestInfo.h"
#include "support/QuestFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

class QuestInfoTest : public ::testing::Test {
protected:
    // Load changes this shared rate, and the tests also write to it directly. Resetting before and
    // after keeps a rate such as 1e30 from scaling the rewards of whichever test runs next.
    void SetUp() override { GetQuestRewardRate() = QuestRewardRate{}; }
    void TearDown() override { GetQuestRewardRate() = QuestRewardRate{}; }
    // The same name, quest.bin, is used on every call, so a test that loads twice relies on the
    // second write replacing the first.
    int Load(const kit::QuestFile& file, CQuestInfoMap& map) {
        return map.Load(root.WriteFile("quest.bin", kit::MakeQuestFile(file)).c_str(), file.kind);
    }
    // Takes raw bytes, for input that the struct form cannot describe: a bare header or a file cut
    // short.
    int Load(const std::string& bytes, CQuestInfoMap& map, int kind = 1) {
        return map.Load(root.WriteFile("quest.bin", bytes).c_str(), kind);
    }
    kit::TempDataRoot root;
};

// Returns a string by value, so the bytes outlive the temporary builder they were chained on.
std::string Own(const kit::LeBytes& b) { return b.Str(); }

TEST_F(QuestInfoTest, EveryVersionReadsItsRecordsWhole) {
    for (uint32_t v : {0u, 6u, 7u, 15u, 16u, 17u, 18u, 22u, 24u, 28u}) {
        SCOPED_TRACE(v);
        kit::QuestFile file;
        file.version = v;
        kit::QuestRecord a;
        a.questId = 10;
        a.exp = 100;
        // A limit of 0 in the file reads back as -1.
        a.timeLimit = 0;
        a.rewardItems = {{500, 3}};
        a.texts = {{5, "ignored"}, {7, "slot seven"}};
        // Key 40 comes twice; the first value, 2, is kept and the 9 is ignored.
        a.itemCounts = {{40, 2}, {40, 9}};
        a.objectives.push_back({});
        // The objective's own quest id, 7, must give way to the id of the record that holds it,
        // 10.
        a.objectives[0].questId = 7;
        kit::QuestRecord b = a;
        b.questId = 11;
        b.name = "second";
        file.records = {a, b};
        CQuestInfoMap map;
        ASSERT_EQ(Load(file, map), 1);
        ASSERT_EQ(map.GetCount(), 2);
        const CQuestInfo* q = map.Find(10);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->GetExpReward(), 100);
        EXPECT_EQ(q->GetTimeLimit(), -1);
        ASSERT_EQ(q->GetRewardItemCount(), 1);
        EXPECT_EQ(q->GetRewardItems()[0].itemId, 500);
        EXPECT_EQ(q->GetRewardItems()[0].count, 3);
        EXPECT_EQ(q->GetText(5), "");
        EXPECT_EQ(q->GetText(7), "slot seven");
        EXPECT_EQ(q->GetQuestItemCounts().at(40), 2);
        ASSERT_EQ(q->GetObjectiveCount(), 1);
        EXPECT_EQ(q->GetObjective(0)->GetQuestId(), 10);
        EXPECT_EQ(q->GetObjective(0)->GetLimitValue(), -1);
        // int8_t(200) is -56, so this asks for a negative index, which must give null rather than
        // reach outside the list.
        EXPECT_EQ(q->GetObjective(int8_t(200)), nullptr);
        EXPECT_EQ(map.Find(11)->GetName(), "second");
    }
}

TEST_F(QuestInfoTest, RewardRateByVersionAndRounding) {
    kit::QuestFile file;
    file.version = 15;
    // Version 15 carries the rate as an integer: 1 leaves the flag at 0, while 3 sets the flag and
    // a rate of 3.0.
    file.rateInt = 1;
    CQuestInfoMap map;
    ASSERT_EQ(Load(file, map), 1);
    EXPECT_EQ(GetQuestRewardRate().flag, 0);
    file.rateInt = 3;
    ASSERT_EQ(Load(file, map), 1);
    EXPECT_EQ(GetQuestRewardRate().flag, 1);
    EXPECT_FLOAT_EQ(GetQuestRewardRate().rate, 3.0f);

    file.version = 16;
    file.rateFlag = 1;
    file.rate = 1.25f;
    kit::QuestRecord r;
    r.exp = 10;
    file.records = {r};
    CQuestInfoMap scaled;
    ASSERT_EQ(Load(file, scaled), 1);
    // 10 * 1.25 = 12.5, and the half rounds up to 13.
    EXPECT_EQ(scaled.Find(1)->GetExpReward(), 13);
    // The map is not loaded again: the reward is worked out at each query from the current global
    // rate, so 10 becomes 15.
    GetQuestRewardRate().rate = 1.5f;
    EXPECT_EQ(scaled.Find(1)->GetExpReward(), 10 * 3 / 2);
    GetQuestRewardRate().rate = 1e30f;  // a rate from the file cannot overflow the reward
    // 10 * 1e30 is far beyond the 64-bit range, so the result stops at the largest value.
    EXPECT_EQ(scaled.Find(1)->GetExpReward(), INT64_MAX);

    // Flag 0: no float follows, the record right after the flag still reads.
    file.rateFlag = 0;
    CQuestInfoMap plain;
    ASSERT_EQ(Load(file, plain), 1);
    EXPECT_EQ(GetQuestRewardRate().flag, 0);
    EXPECT_EQ(plain.Find(1)->GetExpReward(), 10);
}

TEST_F(QuestInfoTest, VersionsMissingFilesDuplicatesAndTheCharacterIndex) {
    CQuestInfoMap map;
    // Load tells its outcomes apart: 1 for a file read, 2 for one that is not there, -1 for a
    // version it does not take, here 29.
    EXPECT_EQ(map.Load((root.Path() + "/none.bin").c_str(), 1), 2);
    EXPECT_EQ(Load(kit::LeBytes().U32(29).I16(0).Str(), map), -1);
    EXPECT_EQ(map.GetCount(), 0);

    kit::QuestFile file;
    kit::QuestRecord a, b, c, hidden;
    a.questId = 1; a.npcId = 50; a.name = "first";
    b.questId = 1; b.npcId = 50; b.name = "duplicate";
    c.questId = 2; c.npcId = 50;
    hidden.questId = 3; hidden.npcId = 60; hidden.notOffered = 1;
    file.records = {a, b, c, hidden};
    ASSERT_EQ(Load(file, map), 1);
    EXPECT_EQ(map.Find(1)->GetName(), "first");
    ASSERT_NE(map.FindNpcQuests(50), nullptr);
    // The duplicate of quest 1 neither replaces the first record nor adds a second entry to the
    // character's list.
    EXPECT_EQ(*map.FindNpcQuests(50), (std::vector<int32_t>{1, 2}));
    // Quest 3 is marked as not offered, so its character gets no entry at all: the result is null,
    // not an empty list.
    EXPECT_EQ(map.FindNpcQuests(60), nullptr);
}

TEST_F(QuestInfoTest, RequirementsLevelTextsAndKinds) {
    kit::QuestFile file;
    file.version = 24;
    kit::QuestRecord r;
    r.requirementBlocks = 6;
    r.minLevel = 20;
    r.maxLevel = 30;
    r.hasLevelTexts = 1;
    r.levelTexts[0] = "low";
    r.levelTexts[1] = "high";
    kit::QuestRecord after;
    after.questId = 2;
    file.records = {r, after};
    CQuestInfoMap map;
    ASSERT_EQ(Load(file, map), 1);
    ASSERT_EQ(map.GetCount(), 2);  // the sixth block was consumed
    EXPECT_EQ(map.Find(1)->GetRequirements().size(), 5u);
    CQuestLevelTextList list;
    ASSERT_EQ(map.CopyMinLevelTexts(20, list), 1);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.text[0], "low");
    EXPECT_EQ(list.questId[0], 1);
    ASSERT_EQ(map.CopyMaxLevelTexts(30, list), 1);
    // The lookup went by the maximum level, 30, yet the level reported is the quest's minimum, 20.
    EXPECT_EQ(list.level[0], 20);
    EXPECT_EQ(list.text[0], "high");
    CQuestLevelTextList untouched;
    // The 9 is a marker: a lookup that finds nothing returns 0 and must leave the caller's list as
    // it was.
    untouched.count = 9;
    EXPECT_EQ(map.CopyMinLevelTexts(21, untouched), 0);
    EXPECT_EQ(untouched.count, 9);

    // Kind 2 of the same version has no level-text fields (and an achievement head).
    file.kind = 2;
    file.records[0].achieveText = "ach";
    CQuestInfoMap achievements;
    ASSERT_EQ(Load(file, achievements), 1);
    ASSERT_EQ(achievements.GetCount(), 2);
    // The record still has hasLevelTexts set to 1, so the false comes from the kind alone.
    EXPECT_FALSE(achievements.Find(1)->HasLevelTexts());
    EXPECT_EQ(achievements.Find(1)->GetAchieveText(), "ach");
}

TEST_F(QuestInfoTest, AThreeHundredAndFirstLevelTextIsDropped) {
    kit::QuestFile file;
    for (int i = 0; i < 301; ++i) {
        kit::QuestRecord r;
        r.questId = i + 1;
        r.minLevel = 5;
        r.hasLevelTexts = 1;
        r.levelTexts[0] = "t";
        file.records.push_back(r);
    }
    CQuestInfoMap map;
    ASSERT_EQ(Load(file, map), 1);
    EXPECT_EQ(map.GetCount(), 301);
    CQuestLevelTextList list;
    ASSERT_EQ(map.CopyMinLevelTexts(5, list), 1);
    // The limit of 300 applies to the texts, not the quests: all 301 records stay in the map, and
    // quest 301 is the one without a text.
    EXPECT_EQ(list.count, 300);
    EXPECT_EQ(list.questId[299], 300);
}

TEST_F(QuestInfoTest, DamagedRecordsEndTheFileKeepingTheEarlierOnes) {
    kit::QuestRecord good, bad;
    good.questId = 1;
    bad.questId = 2;
    struct Case {
        const char* what;
        kit::QuestFile file;
    };
    std::vector<Case> cases;
    {
        kit::QuestFile f;
        kit::QuestRecord r = bad;
        // A name of 256 characters is too long for the reader, which stops at that record.
        r.name = std::string(256, 'n');
        f.records = {good, r, good};
        cases.push_back({"long string", f});
    }
    for (uint8_t type : {uint8_t(5), uint8_t(11)}) {
        kit::QuestFile f;
        kit::QuestRecord r = bad;
        r.objectives.push_back({});
        r.objectives[0].type = type;
        f.records = {good, r};
        cases.push_back({"objective type", f});
    }
    {
        kit::QuestFile f;
        f.records = {good};
        f.countOverride = 30000;  // more records than the file holds
        cases.push_back({"count", f});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQuestInfoMap map;
        // Damage partway through is not reported as a failure: Load still returns 1, with the
        // records read before it.
        ASSERT_EQ(Load(c.file, map), 1);
        EXPECT_NE(map.Find(1), nullptr);
        EXPECT_EQ(map.Find(2), nullptr);
    }
    // Truncated anywhere: never more than the whole records before the cut.
    kit::QuestFile f;
    f.records = {good, bad};
    const std::string whole = kit::MakeQuestFile(f);
    // The cut is always shorter than the file, so the last record, quest 2, is never complete. Cut
    // 0 gives an empty file.
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        CQuestInfoMap map;
        Load(whole.substr(0, cut), map);
        EXPECT_EQ(map.Find(2), nullptr);
    }
}

TEST_F(QuestInfoTest, ObjectiveTypesByVersion) {
    kit::QuestObjective kill;  // version 6: five ids, -1 and 0 skipped
    kill.type = 2;
    kill.required = {1, 2};
    // The five ids are 5, -1, 0, 9, 0, which leaves {5, 9}; the 77 after them is the separate
    // target id.
    kill.own = Own(kit::LeBytes().I32(5).I32(-1).I32(0).I32(9).I32(0).I32(77).I16(4).U8(1).I32(1));
    kit::QuestObjective get;  // version 6: 24-byte groups, only -1 skipped
    get.type = 1;
    // One group follows the leading 3 and the group count 1: five ids, one value byte and three
    // bytes of padding make 24. The 0 among the ids stays, giving {5, 0, 9}, and the 2 after the
    // group is the required count.
    get.own = Own(kit::LeBytes().I32(3).I32(1).I32(5).I32(-1).I32(0).I32(9).I32(-1).U8(60).Zeros(3).I16(2).U8(1));
    kit::QuestObjective move;  // version 6: nothing after the base fields
    move.type = 4;
    kit::QuestRecord r;
    r.questId = 12;
    r.objectives = {kill, get, move};
    kit::QuestFile file;
    file.version = 6;
    file.records = {r};
    CQuestInfoMap map;
    ASSERT_EQ(Load(file, map), 1);
    const CQuestInfo* q = map.Find(12);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->GetObjectiveCount(), 3);
    auto* k = dynamic_cast<const KillSubQuestData*>(q->GetObjective(0));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetTargetIds(), (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(k->GetTargetId(), 77);
    EXPECT_EQ(k->GetRequiredObjectives(), (std::vector<uint8_t>{1, 2}));
    auto* g = dynamic_cast<const GetSubQuestData*>(q->GetObjective(1));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetGroupItems(0), (std::vector<int32_t>{5, 0, 9}));
    EXPECT_EQ(g->GetGroupValue(0), 60);
    EXPECT_EQ(g->GetRequiredCount(), 2);
    // This objective sets no required list, and it reads back as the single entry 255.
    EXPECT_EQ(g->GetRequiredObjectives(), (std::vector<uint8_t>{255}));
    EXPECT_NE(dynamic_cast<const MovementSubQuestData*>(q->GetObjective(2)), nullptr);

    // Version 28: six groups keep five (the sixth read and dropped), places and item kinds.
    kit::LeBytes groups;
    groups.I32(8).I32(6);
    // Here a group is its item count, its ids and one value byte. Group 4 holds item 104; group 5
    // is dropped but must still be read, or the three objectives after it would start at the wrong
    // byte.
    for (int i = 0; i < 6; ++i) groups.I32(1).I32(100 + i).U8(uint8_t(i));
    groups.I16(1).U8(0);
    get.own = groups.Str();
    // Three pairs: (3, 0), (3, -1) and (4, 8). Place (3, 8) matches because 0 and -1 accept any
    // second value, while (4, 9) fails against the 8.
    move.own = Own(kit::LeBytes().I32(3).I32(3).I32(0).I32(3).I32(-1).I32(4).I32(8));
    kit::QuestObjective item;
    item.type = 8;
    item.own = Own(kit::LeBytes().I32(11));
    kit::QuestObjective goTo;
    goTo.type = 0;
    // Two targets share the key 4, with values 1 and 2; the first is kept, so at(4) gives 1.
    goTo.own = Own(kit::LeBytes().I32(1).I16(2).I32(4).I16(1).I32(4).I16(2).I16(0).U32(1).Bytes("a").U32(1).Bytes("b"));
    r.objectives = {get, move, item, goTo};
    file.version = 28;
    file.records = {r};
    CQuestInfoMap later;
    ASSERT_EQ(Load(file, later), 1);
    q = later.Find(12);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->GetObjectiveCount(), 4);
    g = dynamic_cast<const GetSubQuestData*>(q->GetObjective(0));
    EXPECT_EQ(g->GetGroupCount(), 5);
    EXPECT_EQ(g->GetGroupItems(4), (std::vector<int32_t>{104}));
    EXPECT_FALSE(g->AcceptsGroups());
    auto* m = dynamic_cast<const MovementSubQuestData*>(q->GetObjective(1));
    EXPECT_TRUE(m->MatchPlace(3, 8));
    EXPECT_FALSE(m->MatchPlace(4, 9));
    EXPECT_EQ(q->GetObjective(2)->GetTargetId(), 11);
    auto* go = dynamic_cast<const GotoSubQuestData*>(q->GetObjective(3));
    EXPECT_EQ(go->GetTargets().at(4), 1);
    EXPECT_EQ(go->GetTextB(), "b");
}

TEST(QuestMatchPlace, HoldsForZeroMinusOneAndTheValue) {
    // Each value is stored as the only pair, (3, value), and asked about place (3, 8), so each row
    // tests one rule without another pair matching in its stead.
    for (auto [value, expected] : std::vector<std::pair<int32_t, bool>>{{0, true}, {-1, true}, {8, true}, {7, false}}) {
        kit::QuestObjective move;
        move.type = 4;
        move.own = kit::LeBytes().I32(1).I32(3).I32(value).Str();
        kit::QuestRecord r;
        r.objectives = {move};
        kit::QuestFile file;
        file.records = {r};
        kit::TempDataRoot root;
        CQuestInfoMap map;
        ASSERT_EQ(map.Load(root.WriteFile("q.bin", kit::MakeQuestFile(file)).c_str(), 1), 1);
        auto* m = dynamic_cast<const MovementSubQuestData*>(map.Find(1)->GetObjective(0));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->MatchPlace(3, 8), expected) << value;
    }
}

}  // namespace

namespace {

TEST(QuestRewardItems, PairCountsAboveTenAreKeptAsTenAndTheRecordReadsOn) {
    kit::QuestFile file;
    file.version = 18;
    kit::QuestRecord r;
    r.rewardItems = {{500, 3}, {501, 4}};
    // The record claims 40 pairs but only two items are filled in. The stored count is capped at
    // 10, and the cap must not move the end of the record, or the next one would not read as quest
    // 2.
    r.rewardPairCount = 40;
    kit::QuestRecord next;
    next.questId = 2;
    next.name = "next";
    file.records = {r, next};
    kit::TempDataRoot root;
    CQuestInfoMap map;
    ASSERT_EQ(map.Load(root.WriteFile("q.bin", kit::MakeQuestFile(file)).c_str(), 1), 1);
    ASSERT_EQ(map.Find(1)->GetRewardItemCount(), 2);
    EXPECT_EQ(map.Find(1)->GetRewardItems()[1].itemId, 501);
    EXPECT_EQ(map.Find(1)->GetRewardItems()[1].count, 4);
    EXPECT_EQ(map.Find(1)->GetRewardItems()[0].pairCount, 10);
    ASSERT_NE(map.Find(2), nullptr);
    EXPECT_EQ(map.Find(2)->GetName(), "next");
}

}  // namespace

namespace {

TEST(QuestLimits, MinutesOfAnyThirtyTwoBitLimitBecomeSecondsWithinAnInt) {
    EXPECT_EQ(QuestLimitSeconds(10), 600);
    // 10 * 60 - 45 = 555: the second argument is in seconds and is taken off after the minutes are
    // converted.
    EXPECT_EQ(QuestLimitSeconds(10, 45), 555);
    EXPECT_EQ(QuestLimitSeconds(INT32_MAX), INT32_MAX);
    EXPECT_EQ(QuestLimitSeconds(INT32_MIN), INT32_MIN);
    // The subtraction comes before the limit is applied: 60 times the maximum less the maximum is
    // still 59 times too large. Limiting first would give 0.
    EXPECT_EQ(QuestLimitSeconds(INT32_MAX, INT32_MAX), INT32_MAX);
}

}  // namespace
