/*
 * Exercises the slot manager that holds learned skills, the list of active ones, affects, linked
 * entities and ground targets. The fixture first loads small skill and tree tables, because
 * starting, stopping and removing a skill depend on its type, level data and tree. Learn then puts
 * entries into a RecordingSlots, whose overridden hooks note what the manager reports. Tests that
 * need a clean set of affects build their own plain managers instead.
 */
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Skill/SkillTree.h"
#include "support/LeBytes.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records the hooks the slot code calls.
class RecordingSlots : public CSkillSlotManager {
public:
    // Keeps just the event and the kind as a value, so the record stays valid even if the entry is
    // deleted later.
    void OnSkillEvent(int event, SkillSlotEntry* entry, uint32_t arg) override { skillEvents.emplace_back(event, entry->kind); }
    void OnAffectEvent(int event, AffectSkillRecord* record, uint32_t, uint32_t) override {
        // At the hook the record is no longer stored.
        affectEvents.push_back({event, record->Kind(), record->Level(), GetAffect(record->Kind()) != nullptr});
    }
    struct AffectEvent {
        int event;
        uint16_t kind;
        uint8_t level;
        bool stillStored;
    };
    std::vector<std::pair<int, uint16_t>> skillEvents;
    std::vector<AffectEvent> affectEvents;
};

class SkillSlots : public testing::Test {
protected:
    void SetUp() override {
        kit::SkillTableWriter w;
        // The second number is the type, which decides how a skill behaves below: 1 goes active, 3
        // is a toggle, 5 a channel, 8 has a casting phase and 128 is passive.
        w.Skill(10, 1).Skill(11, 3).Skill(12, 3).Skill(13, 5).Skill(14, 144).Skill(15, 8).Skill(16, 128).Skill(17, 16);
        // The cooling time decides what a stop does: 11 has 3000 and passes through cooling, while
        // 10 has 0 and goes straight to idle.
        w.Level(10, 0, {.cooling = 0}).Level(11, 0, {.cooling = 3000}).Level(12, 0, {}).Level(13, 0, {.cooling = 100});
        w.Level(15, 0, {.castingTime = 500}).Level(15, 1, {});
        for (uint16_t k : {100, 200, 300, 8204}) w.Skill(k, 1);
        // The arguments are tree, skill and parent: 100 and its child 200 are in tree 6, 300 is in
        // tree 5, and 8204 is in no tree.
        w.TreeRecord(6, 100, 0).TreeRecord(6, 200, 100).TreeRecord(5, 300, 0);
        ASSERT_TRUE(w.Load(root));
    }
    // The tables are global and outlive the fixture; without this, the rows would leak into the
    // next test.
    void TearDown() override {
        ClearSkillTables();
        ClearSkillTrees();
    }
    // The state is set before AddSkill because that call decides by state whether the entry is
    // listed as active. The manager owns the entry afterwards, so the returned pointer is good
    // only until the skill is removed.
    SkillSlotEntry* Learn(uint16_t kind, uint8_t state = kSkillIdle, uint8_t level = 0) {
        auto* e = new SkillSlotEntry(kind, level, 0);
        e->state = state;
        EXPECT_TRUE(slots.AddSkill(e));
        return e;
    }
    kit::TempDataRoot root;
    kit::ScriptedClock clock;
    RecordingSlots slots;
};

TEST_F(SkillSlots, AffectRecordReadsTheWireBytes) {
    const std::string bytes = kit::AffectRecordBytes(0x1234, 3, 0x01020304, 0x0A0B0C0D, 0xC0000005, 16);
    ASSERT_EQ(bytes.size(), 36u);
    AffectSkillRecord r(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(r.Kind(), 0x1234);
    EXPECT_EQ(r.Level(), 3);
    EXPECT_EQ(r.Time(), 0x01020304u);
    EXPECT_EQ(r.Type(), 16);
    EXPECT_EQ(r.Duration(), 0x0A0B0C0Du);
    EXPECT_EQ(r.Caster(), 0xC0000005u);

    // The learned-skill record: u16 kind, u8 level, u8 points, u8 state, u32 since, u8 bonus, u32 extra.
    const std::string learned = kit::LeBytes().U16(11).U8(2).U8(3).U8(2).U32(777).U8(1).U32(0xDEADBEEF).U16(0).Str();
    // The record is packed into 16 bytes: the state is at offset 4, so the u32 after it starts at
    // the odd offset 5, and the last two bytes are not checked here.
    const SkillSlotEntry e = SkillSlotEntry::FromRecord(reinterpret_cast<const uint8_t*>(learned.data()));
    EXPECT_EQ(e.kind, 11);
    EXPECT_EQ(e.level, 2);
    EXPECT_EQ(e.points, 3);
    EXPECT_EQ(e.state, 2);
    EXPECT_EQ(e.stateSince, 777u);
    EXPECT_EQ(e.bonusLevel, 1);
    EXPECT_EQ(e.extraWord, 0xDEADBEEFu);
    // The identity is built from the kind: 0x1F0000 + 11 = 0x1F000B.
    EXPECT_EQ(e.identity, NuvorID2(0x1F0000u + 11, 0));
}

TEST_F(SkillSlots, ProtectionGroupsRefuseAffects) {
    struct Case {
        std::vector<uint16_t> present;
        uint16_t kind;
        bool accepted;
    };
    // Each row gives the affects already present, the kind to add and whether it gets in. The same
    // protector can block one kind and not another: 200 stops 130 and 174 but lets 178 and 999 in.
    const Case cases[] = {
        {{1108}, 130, false},   {{200}, 130, false},   {{}, 130, true},       {{200}, 178, true},
        {{2101}, 178, false},   {{200}, 174, false},   {{1108}, 174, true},   {{193}, 134, false},
        {{2101}, 134, true},    {{216}, 134, false},   {{8255}, 32850, false}, {{4119}, 32941, false},
        {{200}, 999, true},
    };
    for (const Case& c : cases) {
        // A fresh manager for each row, as an affect left from an earlier row could refuse this
        // one.
        CSkillSlotManager s;
        for (uint16_t k : c.present) ASSERT_TRUE(s.AddAffect(kit::MakeAffect(k)));
        EXPECT_EQ(s.AddAffect(kit::MakeAffect(c.kind)), c.accepted) << c.kind;
        EXPECT_EQ(s.HasAffect(c.kind), c.accepted) << c.kind;
    }
}

TEST_F(SkillSlots, LowerLevelIsRefusedAndEqualReplacesAfterTheOldHook) {
    ASSERT_TRUE(slots.AddAffect(kit::MakeAffect(500, 3, 0, 1000)));
    // The duration 9999 would show up in the next line if the weaker affect had changed the stored
    // one. No hook runs for a refusal.
    EXPECT_FALSE(slots.AddAffect(kit::MakeAffect(500, 2, 0, 9999)));
    EXPECT_EQ(slots.GetAffect(500)->Duration(), 1000u);
    EXPECT_TRUE(slots.affectEvents.empty());
    EXPECT_TRUE(slots.AddAffect(kit::MakeAffect(500, 3, 0, 2000)));
    // Replacing an affect reports the removal of the old one, and by then it is out of the store,
    // so a hook that looks up the kind finds nothing.
    ASSERT_EQ(slots.affectEvents.size(), 1u);
    EXPECT_EQ(slots.affectEvents[0].event, kAffectEventRemoved);
    EXPECT_EQ(slots.affectEvents[0].kind, 500);
    EXPECT_FALSE(slots.affectEvents[0].stillStored);
    EXPECT_EQ(slots.GetAffect(500)->Duration(), 2000u);
    EXPECT_TRUE(slots.AddAffect(kit::MakeAffect(500, 4)));
    EXPECT_EQ(slots.GetAffectGrade(500), 4);
}

TEST_F(SkillSlots, LearnedSkillsEnterTheActiveListByState) {
    Learn(11, kSkillCooling);
    EXPECT_EQ(slots.skillEvents, (std::vector<std::pair<int, uint16_t>>{{kSkillEventCooling, 11}}));
    EXPECT_TRUE(slots.IsSkillActive(11));
    // A toggle that is only cooling still counts as the current one.
    EXPECT_EQ(slots.GetCurrentToggle()->kind, 11);
    Learn(16, kSkillActive);  // passive: never listed
    EXPECT_FALSE(slots.IsSkillActive(16));
    Learn(13, kSkillActive);
    EXPECT_EQ(slots.GetCurrentChannel()->kind, 13);
    EXPECT_FALSE(slots.AddSkill(new SkillSlotEntry(13)));  // a duplicate is refused and deleted
    // Idle is the default state of Learn, and an idle skill is not listed.
    Learn(10);
    EXPECT_FALSE(slots.IsSkillActive(10));

    // The server's list drops a running cast.
    const std::string record = kit::LeBytes().U16(15).U8(1).U8(2).U8(kSkillCasting).Zeros(11).Str();
    ASSERT_TRUE(slots.AddSkillFromRecord(reinterpret_cast<const uint8_t*>(record.data())));
    EXPECT_EQ(slots.GetSkill(15)->state, kSkillIdle);
}

TEST_F(SkillSlots, StartAndStopFollowTheSkillType) {
    SkillSlotEntry* active = Learn(10);
    // Starting returns 1 and changes the state; the entry is put on the active list by a separate
    // call below, so that the stop has something to unlist.
    EXPECT_EQ(slots.StartEntry(active, 0), 1);
    EXPECT_EQ(active->state, kSkillActive);
    EXPECT_EQ(slots.StartEntry(active, 0), 0);  // not idle
    slots.AddActiveSkill(active);
    EXPECT_EQ(slots.StopSkill(10, 5), 0);       // no cooling time: idle and unlisted
    EXPECT_EQ(active->state, kSkillIdle);
    EXPECT_FALSE(slots.IsSkillActive(10));
    // -1 covers both a learned skill that is already idle and a kind that was never learned.
    EXPECT_EQ(slots.StopSkill(10, 0), -1);
    EXPECT_EQ(slots.StopSkill(99, 0), -1);

    SkillSlotEntry* toggle = Learn(11, kSkillActive);
    EXPECT_EQ(slots.StopSkill(11, 0), 0);  // cools down and stays listed
    EXPECT_EQ(toggle->state, kSkillCooling);
    EXPECT_TRUE(slots.IsSkillActive(11));
    // So a toggle with a cooling time needs two stops to leave the list: active to cooling, then
    // cooling to idle.
    EXPECT_EQ(slots.StopSkill(11, 0), 0);  // a cooling entry stops to idle
    EXPECT_FALSE(slots.IsSkillActive(11));
    EXPECT_EQ(slots.GetCurrentToggle(), nullptr);

    SkillSlotEntry* cast = Learn(15);
    // The return value alone does not tell that a cast began: it is 1 here too, although the entry
    // stays idle.
    EXPECT_EQ(slots.StartEntry(cast, 0), 1);  // no target value: nothing changes
    EXPECT_EQ(cast->state, kSkillIdle);
    EXPECT_EQ(slots.StartEntry(cast, 42), 1);
    EXPECT_EQ(cast->state, kSkillCasting);
    EXPECT_EQ(cast->stateValue, 42u);
    // Set back by hand, since StartEntry refuses an entry that is not idle.
    cast->state = kSkillIdle;
    cast->level = 1;  // a level without casting time goes straight to active
    slots.StartEntry(cast, 42);
    EXPECT_EQ(cast->state, kSkillActive);
}

TEST_F(SkillSlots, RemoveAffectsKeepsKindsOutsideItsRanges) {
    // The kinds probe the borders of what is removed: 5 and 32767 go but 0 stays, 32769 and 33011
    // go but 32768 and 33012 stay.
    for (uint16_t k : {0, 5, 32767, 32768, 32769, 33011, 33012, 40000}) slots.AddAffect(kit::MakeAffect(k));
    SkillSlotEntry* toggle = Learn(11, kSkillActive);
    slots.RemoveAffects(1);
    std::vector<uint16_t> left;
    for (const auto& [k, r] : slots.Affects()) left.push_back(k);
    EXPECT_EQ(left, (std::vector<uint16_t>{0, 32768, 33012, 40000}));
    EXPECT_EQ(toggle->state, kSkillCooling);  // stopped
    EXPECT_EQ(slots.GetCurrentToggle(), nullptr);
}

TEST_F(SkillSlots, BulkRemovalsByTheirKindSets) {
    // Kinds: plain 5, 32992 (kept when selecting), guild 36870 (in L) and 36871 (not), 40990 (R and
    // X), 41000 (R only), 32996.
    const std::vector<uint16_t> all = {5, 32992, 32996, 36870, 36871, 40990, 41000};
    // Runs one removal on a new manager holding the same seven kinds and returns the survivors in
    // ascending order, so the results can be compared with each other.
    auto run = [&](auto op) {
        CSkillSlotManager s;
        for (uint16_t k : all) s.AddAffect(kit::MakeAffect(k));
        op(s);
        std::vector<uint16_t> left;
        for (const auto& [k, r] : s.Affects()) left.push_back(k);
        return left;
    };
    using V = std::vector<uint16_t>;
    EXPECT_EQ(run([](CSkillSlotManager& s) { s.RemoveAffectsAndSkills(0, false); }), (V{32992, 36871, 41000}));
    EXPECT_EQ(run([](CSkillSlotManager& s) { s.RemoveAffectsAndSkills(0, true); }), V{});
    EXPECT_EQ(run([](CSkillSlotManager& s) { s.RemoveAffectsKeep32996(0, true); }), V{32996});
    // The guild removal takes 36870, 36871 and 40990. 36871 survives the selective removal above,
    // so neither set contains the other.
    EXPECT_EQ(run([](CSkillSlotManager& s) { s.RemoveGuildAffects(0, false); }), (V{5, 32992, 32996, 41000}));
    EXPECT_EQ(run([](CSkillSlotManager& s) { s.ClearAll(0); }), V{});

    CSkillSlotManager passive;
    // The last argument is the type; 128 marks kind 7 as passive, which is the one difference that
    // saves it while kind 8 goes.
    auto kept = kit::MakeAffect(7, 0, 0, 100, 0, 128);
    passive.AddAffect(kept);
    passive.AddAffect(kit::MakeAffect(8));
    passive.RemoveAffectsKeepPassive(0);
    EXPECT_TRUE(passive.HasAffect(7));
    EXPECT_FALSE(passive.HasAffect(8));
}

TEST_F(SkillSlots, ResetAndClassTreeRemoval) {
    Learn(100, kSkillIdle, 3);
    Learn(200, kSkillIdle, 2);
    Learn(300, kSkillIdle, 4);
    Learn(8204, kSkillIdle, 1);
    slots.AddAffect(kit::MakeAffect(5));

    std::vector<uint16_t> removed;
    EXPECT_EQ(slots.RemoveClassTreeSkills(0x0005, removed), 0);  // low bits 1: only the affects go
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(slots.HasAffect(5));
    EXPECT_EQ(slots.LearnedSkills().size(), 4u);

    // Type word 0x000A: tree ((0xA >> 1) & 0x1C) + 2 = 6 holds 100 and 200; 300 (points 5) is summed,
    // 8204 is not counted.
    EXPECT_EQ(CSkillSlot::ClassTreeIndex(0x000A), 6);
    // The result is the sum of points of the tree skills that remain, not the number removed. 300
    // was learned at level 4 and holds 5 points.
    EXPECT_EQ(slots.RemoveClassTreeSkills(0x000A, removed), 5);
    EXPECT_EQ(removed, (std::vector<uint16_t>{100, 200}));
    EXPECT_EQ(slots.GetSkill(100), nullptr);

    // The base-tree twin turns tree 6 into tree 5.
    removed.clear();
    // With 300 gone only 8204 is left, and it is not counted, so the sum is 0.
    EXPECT_EQ(slots.RemoveBaseTreeSkills(0x000A, removed), 0);
    EXPECT_EQ(removed, (std::vector<uint16_t>{300}));

    Learn(100, kSkillIdle, 3);
    // A reset to level 0 leaves 1 point, so the sum is 1 for skill 100.
    EXPECT_EQ(slots.ResetSkillLevels(false), 1);  // 8204 is reset but not counted
    EXPECT_EQ(slots.GetSkill(100)->level, 0);
    EXPECT_EQ(slots.GetSkill(100)->points, 1);
    // With true the learned skills are removed altogether instead of being set to level 0.
    slots.ResetSkillLevels(true);
    EXPECT_TRUE(slots.LearnedSkills().empty());
}

TEST_F(SkillSlots, GuildSkillsLinkedEntitiesAndGroundTargets) {
    Learn(36870);
    Learn(36880);
    Learn(41100);
    Learn(10);
    EXPECT_EQ(slots.CountGuildSkills(0), 2);      // 36870 is not counted
    // Passing 36880 leaves it out, so only 41100 is counted.
    EXPECT_EQ(slots.CountGuildSkills(36880), 1);
    // Marking and removing both include 36870, hence 3 where the count above gives 2.
    EXPECT_EQ(slots.MarkGuildSkills(), 3);
    EXPECT_EQ(slots.GetSkill(41100)->guildValue, 1);
    EXPECT_EQ(slots.RemoveGuildSkills(), 3);
    EXPECT_EQ(slots.LearnedSkills().size(), 1u);

    slots.AddLinkedEntity(EntityKey(3, 1));
    // Adding the same entity twice keeps one link, so a single removal is enough to drop it.
    slots.AddLinkedEntity(EntityKey(3, 1));
    slots.AddLinkedEntity(EntityKey(3, 2));
    EXPECT_EQ(slots.GetLinkedEntities().size(), 2u);
    slots.RemoveLinkedEntity(EntityKey(3, 1));
    EXPECT_FALSE(slots.HasLinkedEntity(EntityKey(3, 1)));
    // The link to entity 2 is still there, and that is enough to stay bound.
    EXPECT_TRUE(slots.IsFenceBound());

    // A skill without a stored ground target reads as zero.
    EXPECT_EQ(slots.GetGroundTarget(10).x, 0.0f);
    slots.SetGroundTarget(10, Vector3(1, 2, 3));
    EXPECT_EQ(slots.GetGroundTarget(10).z, 3.0f);

    AffectSkillRecord buffer[2];
    for (uint16_t k : {9, 3, 6}) slots.AddAffect(kit::MakeAffect(k));
    // Three affects are stored but the buffer has room for two: copying goes by ascending kind,
    // not by order of adding, and stops at the given size.
    EXPECT_EQ(slots.CopyAffects(buffer, 2), 2);
    EXPECT_EQ(buffer[0].Kind(), 3);
    EXPECT_EQ(buffer[1].Kind(), 6);
}

}  // namespace
