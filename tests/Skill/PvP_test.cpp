/*
 * Checks the kill lists, the PvP state timer and the rules for attacks and results, mostly without
 * a game world. EntryBytes lays out a raw 59-byte record, and Entry copies it into a KillEntry for
 * the book, pool and scripted tests. ScriptedPvP answers the owner and target questions from plain
 * fields, so a test picks one condition and sees how CPVPSystem decides. Time moves only when a
 * test advances its ScriptedClock, which lets expiry be probed to the millisecond. The last test
 * puts real players into a scene and reaches them through the global g_pSceneGraph.
 */
#include "Actor/SceneGraph.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "Skill/KillList.h"
#include "Skill/PVPSystem.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 59-byte entry from its byte table.
std::string EntryBytes(uint32_t id, const std::string& name, uint8_t selector, uint8_t small1 = 0, uint8_t small2 = 0,
                       uint32_t reference = 0) {
    // The widths add up to 4+4+21+17+1+4+1+1+1+1+4 = 59, with no padding. That puts the selector
    // at offset 51, small1 at 52, small2 at 53 and the reference at 55, unaligned.
    return kit::LeBytes()
        .U32(0x30100)
        .U32(id)
        .Text(name, 21)
        .Text("second", 17)
        .U8(0)
        .U32(7)
        .U8(selector)
        .U8(small1)
        .U8(small2)
        .U8(0)
        .U32(reference)
        .Str();
}

// The name follows from the id, so id 5 is "name5"; the book test relies on that to tell an old
// name from a new one.
KillEntry Entry(uint32_t id, uint8_t selector, uint8_t small1 = 0, uint8_t small2 = 0) {
    const std::string bytes = EntryBytes(id, "name" + std::to_string(id), selector, small1, small2);
    KillEntry e;
    std::copy(bytes.begin(), bytes.end(), e.bytes);
    return e;
}

TEST(KillLists, EntryFieldsSitWhereTheByteTableSays) {
    // Each byte of the id and of the reference differs, so a wrong byte order or a shifted offset
    // cannot pass by chance.
    const std::string bytes = EntryBytes(0x01020304, "abc", 1, 2, 3, 0xA0B0C0D0);
    ASSERT_EQ(bytes.size(), 59u);
    KillEntry e;
    std::copy(bytes.begin(), bytes.end(), e.bytes);
    EXPECT_EQ(e.Id(), 0x01020304u);
    EXPECT_STREQ(e.Name(), "abc");
    EXPECT_STREQ(e.SecondName(), "second");
    EXPECT_EQ(e.Value(), 7u);
    EXPECT_EQ(e.Selector(), 1);
    EXPECT_EQ(e.Small1(), 2);
    EXPECT_EQ(e.Small2(), 3);
    EXPECT_EQ(e.Reference(), 0xA0B0C0D0u);
    // Names are cut, not refused: the 21- and 17-byte fields keep 20 and 16 characters plus the
    // terminating zero.
    e.SetNames(std::string(30, 'n').c_str(), std::string(30, 's').c_str());
    EXPECT_EQ(std::string(e.Name()), std::string(20, 'n'));
    EXPECT_EQ(std::string(e.SecondName()), std::string(16, 's'));
}

TEST(KillLists, ABookEvictsTheOldestOnlyAListRefusesWhenFull) {
    KillListBook book;
    KillEntry evicted;
    for (uint32_t id = 1; id <= 50; ++id) {
        KillEntry e = Entry(id, 0);
        ASSERT_TRUE(book.AddEntry(&e, &evicted));
    }
    // The list is already full here, yet a known id is refused without evicting anything: id 1 is
    // still there to be pushed out by id 99 below.
    KillEntry duplicate = Entry(7, 0);
    EXPECT_FALSE(book.AddEntry(&duplicate, &evicted));
    KillEntry full = Entry(99, 0);
    EXPECT_FALSE(book.second.Add(&full));  // the list itself never evicts
    EXPECT_TRUE(book.AddEntry(&full, &evicted));  // the 51st
    EXPECT_EQ(evicted.Id(), 1u);
    EXPECT_EQ(book.second.GetCount(), 50);
    // Entries stay in order of arrival and close up after an eviction: 2 moves to index 0 and 99
    // takes index 49.
    EXPECT_EQ(book.second.GetAt(0)->Id(), 2u);
    EXPECT_EQ(book.second.GetAt(49)->Id(), 99u);
    EXPECT_EQ(book.second.GetAt(50), nullptr);
    EXPECT_EQ(book.first.GetCount(), 0);

    // The field form: a known id only takes the new reference.
    EXPECT_TRUE(book.AddOrUpdate(NuvorID2(3, 5), "renamed", "x", 1, 0, 9, 9, 1234, &evicted));
    // The fifth argument is the selector: 0 means the second list, 1 the first. Id 5 is found in
    // the second list, so "renamed" is dropped and only the reference becomes 1234.
    EXPECT_STREQ(book.second.Find(5)->Name(), "name5");
    EXPECT_EQ(book.second.Find(5)->Reference(), 1234u);
    // Id 6 is listed, but a null name makes the call fail before the update counts as done.
    EXPECT_FALSE(book.AddOrUpdate(NuvorID2(3, 6), nullptr, "x", 1, 0, 0, 0, 0, &evicted));
    EXPECT_TRUE(book.AddOrUpdate(NuvorID2(3, 500), std::string(30, 'z').c_str(), "x", 1, 1, 2, 3, 4, &evicted));
    EXPECT_EQ(std::string(book.first.Find(500)->Name()), std::string(20, 'z'));
    EXPECT_EQ(book.first.Find(500)->Updated(), 1);
    book.ClearList(1);
    EXPECT_EQ(book.first.GetCount(), 0);
    EXPECT_EQ(book.second.GetCount(), 50);
}

TEST(KillLists, PoolRecordsAreReusedAndGrowBy200WhenDry) {
    KillEntryPool pool(2);
    KillEntry* a = pool.Take();
    KillEntry* b = pool.Take();
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    // The pool of 2 is dry, so this call adds 200 records and hands out one of them, leaving 199
    // free.
    KillEntry* c = pool.Take();
    EXPECT_EQ(pool.GetFreeCount(), 199u);
    EXPECT_EQ(pool.GetHandedOut(), 3u);
    for (KillEntry* e : {a, b, c}) pool.Give(e);
    EXPECT_EQ(pool.GetHandedOut(), 0u);
}

// A PvP system whose owner and targets are scripted.
class ScriptedPvP : public CPVPSystem {
public:
    bool IsOwnerAssassin() const override { return ownerAssassin; }
    bool OwnerConditionBit1() const override { return ownerBit1; }
    bool IsTargetAssassin(const EntityKey&) const override { return targetAssassin; }
    bool TargetConditionBit1(const EntityKey&) const override { return targetBit1; }
    uint8_t GetTargetState(const EntityKey&) const override { return targetState; }
    // Ignores the result details and always succeeds with a selector 0 entry, so recording a
    // result never depends on looking up a target.
    bool MakeEntry(const EntityKey& key, KillEntry& out, int, int, int, int, int, int) override {
        out = Entry(key.id, 0);
        return true;
    }
    bool ownerAssassin = false, ownerBit1 = false, targetAssassin = false, targetBit1 = false;
    // State 1 lets an attack through; the tests set 2 to have it refused.
    uint8_t targetState = 1;
};

TEST(PvPState, EngagedLastsFortySecondsAndLastingStays) {
    kit::ScriptedClock clock;
    PvPStateTimer t;
    EXPECT_EQ(t.GetState(), 1);
    t.Set(2, 40);
    // Reading the state takes off whole seconds and keeps the rest: at 39999 ms, 39 are gone and
    // 999 ms carry over. A second is taken off only once more than 1000 ms have passed since the
    // last count, so the state ends at 40001 ms when read along the way.
    clock.AdvanceMs(39999);
    EXPECT_EQ(t.GetState(), 2);
    EXPECT_EQ(t.GetRemainingSeconds(), 1);
    clock.AdvanceMs(1);  // exactly one second since the last count: not yet taken off
    EXPECT_EQ(t.GetState(), 2);
    clock.AdvanceMs(1);
    EXPECT_EQ(t.GetState(), 1);
    t.Set(2, 40);
    clock.AdvanceMs(40000);  // read once at the end: whole seconds
    EXPECT_EQ(t.GetState(), 1);
    // State 3 is set with 0 seconds and does not run down; zero here means no limit, not instant
    // expiry.
    t.Set(3, 0);
    clock.AdvanceMs(1000000);
    EXPECT_EQ(t.GetState(), 3);

    ScriptedPvP pvp;
    pvp.timer.Set(3, 0);
    // A reset leaves the lasting state 3 alone, while state 2 below falls back to 1 and the first
    // list of recent ids is emptied.
    pvp.ResetPvPState();
    EXPECT_EQ(pvp.GetState(), 3);
    pvp.timer.Set(2, 10);
    pvp.recentIds.TouchFirst(4);
    pvp.ResetPvPState();
    EXPECT_EQ(pvp.GetState(), 1);
    EXPECT_EQ(pvp.recentIds.First().Size(), 0u);
}

TEST(PvPState, AttacksEngageWhenAllowed) {
    kit::ScriptedClock clock;
    ScriptedPvP pvp;
    const EntityKey target(0x30100, 9);
    EXPECT_TRUE(pvp.OnAttackTarget(target));
    EXPECT_EQ(pvp.GetState(), 2);
    clock.AdvanceMs(30000);
    // 10 of the 40 seconds are left at this point; the repeated attack sets the timer back to the
    // full 40.
    EXPECT_TRUE(pvp.OnAttackTarget(target));  // already listed: refreshed all the same
    EXPECT_EQ(pvp.timer.GetRemainingSeconds(), 40);

    ScriptedPvP blocked;
    blocked.targetState = 2;
    EXPECT_FALSE(blocked.OnAttackTarget(target));
    EXPECT_TRUE(blocked.recentIds.ContainsFirst(9));  // the id is listed even so
    blocked.targetState = 1;
    // The target state is back at 1, so the refusal comes from owner and target both having bit 1
    // set.
    blocked.ownerBit1 = blocked.targetBit1 = true;
    EXPECT_FALSE(blocked.CheckAttackTarget(target));

    ScriptedPvP victim;
    victim.OnAttackedBy(target);
    EXPECT_TRUE(victim.recentIds.ContainsSecond(9));
    victim.OnAttackedByChecked(target);
    EXPECT_EQ(victim.GetState(), 1);  // fighting back needs state 2 already
    // A reported attack both engages the player and puts id 10 in the first list, which is why the
    // counterattack by 10 below is not entered in the second.
    victim.OnAttackReported(EntityKey(0x30100, 10));
    EXPECT_EQ(victim.GetState(), 2);
    victim.OnAttackedBy(EntityKey(0x30100, 10));
    EXPECT_FALSE(victim.recentIds.ContainsSecond(10));  // attacked first by this player
    // Both lists forget an id 40 s after its last touch.
    clock.AdvanceMs(40001);
    victim.recentIds.PurgeBoth();
    EXPECT_FALSE(victim.recentIds.ContainsSecond(9));
    EXPECT_FALSE(victim.recentIds.ContainsFirst(10));
}

TEST(PvPState, CountsListsAndResults) {
    kit::ScriptedClock clock;
    ScriptedPvP pvp;
    // A negative count is raised to 0.
    pvp.SetCounts(-5, 7);
    EXPECT_EQ(pvp.GetCountA(), 0);
    EXPECT_EQ(pvp.GetCountB(), 7);
    EXPECT_EQ(pvp.RecordResult(EntityKey(3, 1), 1, 0, 0, 0, 0, 0, 0), 0);  // nothing before the lists came
    EXPECT_EQ(pvp.GetCountA(), 0);

    // The records are packed back to back, 4 * 59 = 236 bytes, and the loader is told only their
    // number. They cover the cases of IsKillListed: small1 of 0 counts, small1 of 1 counts only
    // together with small2 of 1, and selector 1 goes to the other list.
    std::string entries = EntryBytes(1, "one", 0, 0, 0) + EntryBytes(2, "two", 0, 1, 0) + EntryBytes(3, "three", 0, 1, 1) +
                          EntryBytes(4, "four", 1);
    pvp.LoadKillEntries(reinterpret_cast<const uint8_t*>(entries.data()), 4);
    EXPECT_TRUE(pvp.ListsLoaded());
    EXPECT_TRUE(pvp.IsKillListed(1));
    EXPECT_FALSE(pvp.IsKillListed(2));
    EXPECT_TRUE(pvp.IsKillListed(3));
    EXPECT_FALSE(pvp.IsKillListed(4));  // in the first list

    // The argument after the key picks the counter: 1 raises A from 0 to 1, while 0 stands for B.
    EXPECT_EQ(pvp.RecordResult(EntityKey(3, 20), 1, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(pvp.GetCountA(), 1);
    pvp.targetAssassin = true;
    EXPECT_EQ(pvp.RecordResult(EntityKey(3, 21), 0, 0, 0, 0, 0, 0, 0), 0);
    // The unchecked form skips the test that just refused the assassin target, so B goes from 7 to
    // 8.
    EXPECT_EQ(pvp.RecordResultUnchecked(EntityKey(3, 21), 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(pvp.GetCountB(), 8);
    pvp.timer.Set(3, 0);
    EXPECT_EQ(pvp.RecordResult(EntityKey(3, 22), 0, 0, 0, 0, 0, 0, 0), 0);

    // Rank entries are the 78-byte ones; their flag byte is at 52.
    std::string ranks = EntryBytes(30, "r", 0) + std::string(78 - 59, '\0');
    ranks[52] = 5;
    pvp.LoadRankEntries(reinterpret_cast<const uint8_t*>(ranks.data()), 1);
    EXPECT_EQ(pvp.GetRankFlag(30), 5);
    EXPECT_EQ(pvp.GetRankFlag(31), 0);
}

TEST(PvPState, EveryPlayerCarriesOneAndReadsItsTargets) {
    kit::EntityWorld world;
    // The PvP system finds the other player by key through this global, so it must be set before
    // any target is asked about.
    g_pSceneGraph = &world.Scene();
    auto* a = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Insert(world.Scene()));
    auto* b = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).Insert(world.Scene()));
    ASSERT_NE(a->GetPvP(), nullptr);
    EXPECT_TRUE(a->GetPvP()->MayAttack(b->key));
    b->conditionWord = 1;  // the target is in assassin mode
    EXPECT_FALSE(a->GetPvP()->MayAttack(b->key));
    // Cleared again so that the next refusal can come only from the target's state 2.
    b->conditionWord = 0;
    b->GetPvP()->timer.Set(2, 40);
    EXPECT_EQ(a->GetPvP()->GetTargetState(b->key), 2);
    EXPECT_FALSE(a->GetPvP()->MayAttack(b->key));
    KillEntry e;
    ASSERT_TRUE(a->GetPvP()->MakeEntry(b->key, e, 0, 1, 0, 0, 0, 0));
    EXPECT_EQ(e.Id(), 2u);
    EXPECT_EQ(e.Selector(), 1);
    // The world is local to this test; the global must not point to its scene once it is gone.
    g_pSceneGraph = nullptr;
}

}  // namespace
