/*
 * Checks the animation name table against a vocabulary written out here as compact rows, and the
 * entry set for order and grouping. Vocabulary expands the rows into id and name pairs; the first
 * test compares these with the table in both directions and probes the ids between them. The other
 * tests pin down single lookups, additions to a filled table and the lists kept under a pair of
 * keys.
 */
#include "tables/AniNameTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// The vocabulary as its rows give it: names "<prefix><index>" for index first..last (or the bare
// prefix when last is -1) against ids from firstId on, growing by step.
struct AniRow {
    const char* prefix;
    // When last is negative, first is not read and the prefix is the whole name.
    int first, last;
    // A step of 2 lets two families share a range: ani_skillcasting takes 38, 40 and so on up to
    // 56, ani_skillfire the odd ids 39 to 57.
    int firstId, step;
};

// A prefix has several rows where its ids do not run on: ani_char_magiccasting is bare at 403,
// then 2 to 7 from 404, 8 to 10 from 451 and 11 to 15 from 475. A row from 1 to 1 is not the same
// as a bare one, since it puts a "1" after the prefix. Names such as "ani_die1" are bare rows
// whose digit is part of the prefix.
const AniRow kRows[] = {
    {"ani_stand", 0, -1, 0, 1}, {"ani_walk", 0, -1, 1, 1}, {"ani_run", 0, -1, 2, 1}, {"ani_idle", 1, 2, 3, 1},
    {"ani_sitdown", 0, -1, 5, 1}, {"ani_sit", 0, -1, 6, 1}, {"ani_standup", 0, -1, 7, 1}, {"ani_ready", 0, -1, 8, 1},
    {"ani_attackmode", 0, -1, 9, 1}, {"ani_return", 0, -1, 10, 1}, {"ani_attack", 1, 2, 11, 1},
    {"ani_skillcasting", 1, 10, 38, 2}, {"ani_skillfire", 1, 10, 39, 2}, {"ani_struck", 1, 3, 14, 1},
    {"ani_cover", 0, -1, 17, 1}, {"ani_avoid", 0, -1, 18, 1}, {"ani_die1", 0, -1, 19, 1}, {"ani_died1", 0, -1, 20, 1},
    {"ani_win", 0, -1, 21, 1}, {"ani_wrong", 0, -1, 22, 1}, {"ani_chat", 0, -1, 23, 1},
    {"ani_attackbow1", 0, -1, 24, 1}, {"ani_attackfist", 1, 2, 25, 1}, {"ani_attacksword", 1, 2, 27, 1},
    {"ani_attackmace", 1, 2, 29, 1}, {"ani_attackspear", 1, 2, 31, 1}, {"ani_readytoattack", 0, -1, 33, 1},
    {"ani_readytostop", 0, -1, 34, 1}, {"ani_die2", 0, -1, 35, 1}, {"ani_died2", 0, -1, 36, 1},
    {"ani_stunned", 0, -1, 37, 1}, {"ani_char_stand", 0, -1, 131, 1}, {"ani_char_idle", 0, -1, 132, 1},
    {"ani_char_run", 0, -1, 133, 1}, {"ani_char_idle", 2, 5, 694, 1}, {"ani_char_pickup", 0, -1, 135, 1},
    {"ani_char_sitdown", 0, -1, 136, 1}, {"ani_char_set", 0, -1, 137, 1}, {"ani_char_standup", 0, -1, 138, 1},
    {"ani_char_die", 0, -1, 139, 1}, {"ani_char_died", 0, -1, 140, 1}, {"ani_char_runningstop", 0, -1, 141, 1},
    {"ani_char_jump", 0, -1, 142, 1}, {"ani_char_resurrection", 0, -1, 143, 1}, {"ani_char_struck", 1, 3, 200, 1},
    {"ani_char_attackmode", 1, 1, 210, 1}, {"ani_char_attackmode", 2, 5, 698, 1},
    {"ani_char_wand_nearattackmode", 1, 5, 211, 1}, {"ani_char_bothhandblade_attackmode", 1, 5, 216, 1},
    {"ani_char_bothhandblunt_attackmode", 1, 5, 221, 1}, {"ani_char_bow_attackmode", 1, 2, 226, 1},
    {"ani_char_crossbow_attackmode", 1, 2, 228, 1}, {"ani_char_dagger_attackmode", 1, 5, 230, 1},
    {"ani_char_katar_attackmode", 1, 5, 235, 1}, {"ani_char_onehandblade_attackmode", 1, 5, 240, 1},
    {"ani_char_onehandblunt_attackmode", 1, 5, 245, 1}, {"ani_char_polearm_attackmode", 1, 5, 250, 1},
    {"ani_char_axe_attackmode", 1, 1, 256, 1}, {"ani_char_fist_attackmode", 1, 2, 260, 1},
    {"ani_char_wand_farattackmode1", 0, -1, 262, 1}, {"ani_char_stunned", 0, -1, 263, 1},
    {"ani_char_wand_nearattack", 1, 5, 311, 1}, {"ani_char_bothhandblade_attack", 1, 5, 316, 1},
    {"ani_char_bothhandblunt_attack", 1, 5, 321, 1}, {"ani_char_dagger_attack", 1, 5, 330, 1},
    {"ani_char_katar_attack", 1, 5, 335, 1}, {"ani_char_onehandblade_attack", 1, 5, 340, 1},
    {"ani_char_onehandblunt_attack", 1, 5, 345, 1}, {"ani_char_polearm_attack", 1, 5, 350, 1},
    {"ani_char_axe_attack", 1, 5, 355, 1}, {"ani_char_fist_attack", 1, 2, 360, 1},
    {"ani_char_wand_farattack1", 0, -1, 362, 1}, {"ani_char_bow_attack", 1, 5, 370, 1},
    {"ani_char_crossbow_attack", 1, 5, 380, 1}, {"ani_char_zhen_attack", 1, 5, 390, 1},
    {"ani_char_doublezhen_attack", 1, 5, 395, 1}, {"ani_char_weaponcasting", 0, -1, 402, 1},
    {"ani_char_magiccasting", 0, -1, 403, 1}, {"ani_char_magiccasting", 2, 7, 404, 1},
    {"ani_char_magiccasting", 8, 10, 451, 1}, {"ani_char_magiccasting", 11, 15, 475, 1},
    {"ani_char_weaponattackskill", 1, 10, 410, 1}, {"ani_char_weaponattackskill", 11, 20, 480, 1},
    {"ani_char_magicattackskill", 1, 10, 420, 1}, {"ani_char_magicattackskill", 11, 20, 490, 1},
    {"ani_char_terrainattackskill", 0, -1, 430, 1}, {"ani_char_shieldttackskill", 0, -1, 431, 1},
    {"ani_char_curseskill", 0, -1, 432, 1}, {"ani_char_recallskill", 0, -1, 433, 1},
    {"ani_char_reviveskill", 0, -1, 434, 1}, {"ani_char_shoutskill", 0, -1, 435, 1},
    {"ani_char_summonskill", 0, -1, 446, 1}, {"ani_char_sprint", 0, -1, 447, 1}, {"ani_char_teleport", 0, -1, 448, 1},
    {"ani_char_infiltrationwalking", 0, -1, 449, 1}, {"ani_char_use", 0, -1, 450, 1},
    {"ani_char_fillupskill", 0, -1, 460, 1}, {"ani_char_fillupskill", 2, 10, 461, 1},
    {"ani_char_fillupskill", 11, 15, 532, 1}, {"ani_char_abilityupskill", 1, 5, 470, 1},
    {"ani_char_bow", 0, -1, 500, 1}, {"ani_char_agree", 0, -1, 501, 1}, {"ani_char_disagree", 0, -1, 502, 1},
    {"ani_char_please", 0, -1, 503, 1}, {"ani_char_taunt", 0, -1, 504, 1}, {"ani_char_wave", 0, -1, 505, 1},
    {"ani_char_shoutrush", 0, -1, 506, 1}, {"ani_char_ridestand", 0, -1, 510, 1},
    {"ani_char_rideidle", 0, -1, 511, 1}, {"ani_char_riderun", 0, -1, 512, 1}, {"ani_char_hungry", 0, -1, 520, 1},
    {"ani_char_cheer", 0, -1, 521, 1}, {"ani_char_handclap", 0, -1, 522, 1}, {"ani_char_why", 0, -1, 523, 1},
    {"ani_char_laugh", 0, -1, 524, 1}, {"ani_char_love", 0, -1, 525, 1}, {"ani_char_salute", 0, -1, 526, 1},
    {"ani_char_angry", 0, -1, 527, 1}, {"ani_char_dance", 0, -1, 528, 1}, {"ani_char_worldcupevent", 1, 2, 530, 1},
    {"ani_char_fishingdrop", 0, -1, 550, 1}, {"ani_char_fishingrolling", 0, -1, 551, 1},
    {"ani_char_fishingstand", 0, -1, 552, 1}, {"ani_char_fishingstrike", 0, -1, 553, 1},
    {"ani_char_walk", 0, -1, 600, 1}, {"ani_char_dance", 2, 5, 601, 1}, {"ani_char_fart", 0, -1, 610, 1},
    {"ani_char_smoking", 0, -1, 611, 1}, {"ani_char_drinking", 0, -1, 612, 1},
    {"ani_char_drunkenness", 0, -1, 613, 1}, {"ani_char_twohandsword_attack", 1, 5, 629, 1},
    {"ani_char_twohandstaff_attack", 1, 5, 634, 1}, {"ani_char_doubleblade_attack", 1, 5, 639, 1},
    {"ani_char_orb_attack", 1, 5, 644, 1}, {"ani_char_glove_attack", 1, 5, 649, 1},
};

// Every pair the rows give, with the riding stances 01 to 11 (stand, idle, run each).
std::map<int, std::string> Vocabulary() {
    // emplace keeps the first name of an id, so a row that reuses an id adds nothing and shows up
    // as a smaller total in the size check.
    std::map<int, std::string> pairs;
    for (const AniRow& row : kRows) {
        if (row.last < 0) {
            pairs.emplace(row.firstId, row.prefix);
            continue;
        }
        // Index and id move together: ani_skillcasting3 is two steps past 38, so its id is 42.
        for (int i = row.first, id = row.firstId; i <= row.last; ++i, id += row.step)
            pairs.emplace(id, row.prefix + std::to_string(i));
    }
    const char* const stances[] = {"ridestand", "rideidle", "riderun"};
    // Files one riding set under three ids in a row, in the order of stances. The set number has
    // two digits here, unlike the plain indices of the rows: set 1 gives ani_char_all_ridestand01
    // at 513, rideidle01 at 514 and riderun01 at 515.
    auto riding = [&](int set, int firstId) {
        char name[64];
        for (int s = 0; s < 3; ++s) {
            std::snprintf(name, sizeof name, "ani_char_all_%s%02d", stances[s], set);
            pairs.emplace(firstId + s, name);
        }
    };
    riding(1, 513);
    riding(2, 516);
    // Sets 3 to 10 fill 670 to 693, three ids each; set 10 starts at 670 + 21 = 691. The ids from
    // 694 to 701 belong to rows above, which is why set 11 starts apart at 702.
    for (int set = 3; set <= 10; ++set) riding(set, 670 + 3 * (set - 3));
    riding(11, 702);
    return pairs;
}

TEST(AniNameTable, HoldsExactlyTheVocabularyBothWays) {
    CAniNameTable table;
    const std::map<int, std::string> expected = Vocabulary();
    // Guards the rows themselves: a lost row or a doubled id stops the test here, before the table
    // is blamed for it.
    ASSERT_EQ(expected.size(), 377u);
    EXPECT_EQ(table.GetCount(), 377u);
    for (const auto& [id, name] : expected) {
        EXPECT_EQ(table.GetName(id), name) << id;
        EXPECT_EQ(table.FindId(name), id) << name;
    }
    // The range reaches one below the first id and past the last, 704, so the gaps and both ends
    // must answer with an empty name.
    for (int id = -1; id <= 710; ++id)
        if (!expected.count(id)) EXPECT_EQ(table.GetName(id), "") << id;
}

TEST(AniNameTable, LookupsByIdAndByNameInAnyCase) {
    CAniNameTable table;
    EXPECT_EQ(table.GetName(1), "ani_walk");
    // 13 is a gap between ani_attack2 at 12 and ani_struck1 at 14.
    EXPECT_EQ(table.GetName(13), "");
    EXPECT_EQ(table.FindId("ANI_CHAR_WAVE"), 505);
    // Set 11 starts at 702 and run is its third stance, hence 704.
    EXPECT_EQ(table.FindId("Ani_Char_All_RideRun11"), 704);
    EXPECT_EQ(table.GetName(256), "ani_char_axe_attackmode1");
    // The axe has a single attack mode, so index 3 is unknown and answers 0.
    EXPECT_EQ(table.FindId("ani_char_axe_attackmode3"), 0);
    EXPECT_EQ(table.FindId("no such clip"), 0);
    // 0 is the true id of ani_stand and also the answer for an unknown name, so a caller cannot
    // tell the two apart by the id alone.
    EXPECT_EQ(table.FindId("ani_stand"), 0);
    // Case is ignored but spaces are not: the trailing one makes this another name.
    EXPECT_EQ(table.FindId("ani_walk "), 0);
    // The first name of an id stays.
    table.Add(1, "ani_other");
    // Id 13 was free, so this addition takes effect, while the one for id 1 changes nothing.
    table.Add(13, "ani_thirteen");
    EXPECT_EQ(table.GetName(1), "ani_walk");
    EXPECT_EQ(table.GetName(13), "ani_thirteen");
}

TEST(AniEntrySet, EntriesOfOneKeyKeepTheirOrder) {
    CAniEntrySet events;
    // Value1 serves as a label that tells the entries apart after they have moved into the set.
    auto entry = [](int value) {
        auto e = std::make_unique<CAniEntry>();
        e->Value1 = value;
        return e;
    };
    events.Add(505, 2, entry(1));
    events.Add(505, 2, entry(2));
    events.Add(505, 3, entry(3));
    events.Add(1, 2, entry(4));
    // A null entry is dropped; the list of (1, 2) still holds one entry below.
    events.Add(1, 2, nullptr);
    const CAniEntrySet::EntryList* list = events.Find(505, 2);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->front()->Value1, 1);
    EXPECT_EQ(list->back()->Value1, 2);
    ASSERT_NE(events.Find(505, 3), nullptr);
    EXPECT_EQ(events.Find(1, 2)->size(), 1u);
    // Both parts of the key must match: 505 is known but not with 4, and 7 is not known at all.
    EXPECT_EQ(events.Find(505, 4), nullptr);
    EXPECT_EQ(events.Find(7, 2), nullptr);
    // The outer container counts first keys, 505 and 1, not the three pairs filed.
    EXPECT_EQ(events.Entries().size(), 2u);
}

}  // namespace
