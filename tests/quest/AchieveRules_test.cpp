// The achievement manager's rules and lines: the predicates the quest manager shares, availability
// and NPC marks, and the description lines (cut names, races, experience, remaining time).
#include "Actor/SceneGraph.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/QuestFiles.h"
#include "support/TestKit.h"

#include "quest/QuestHelpers.h"

#include <gtest/gtest.h>

namespace {

// The low 16 bits of these ids are what the NPC entities are later built with. kNobody appears in
// no record, so it stands for an NPC with nothing to offer.
constexpr int32_t kGiver = 0x50201, kTarget = 0x50202, kNobody = 0x50203;

// The fixture writes ten records to a temporary data root, loads them through the manager and puts
// one player into the scene. The free predicates take no player argument and read g_pPlayerEntity,
// so SetUp has to set that global before a test body runs.
class AchieveRules : public ::testing::Test {
protected:
    void SetUp() override {
        kit::QuestFile file;
        file.kind = 2;
        // The reference points into file.records and the next push_back may move the vector, so a
        // caller finishes with one record before adding another.
        auto add = [&file](int32_t id, int16_t mask) -> kit::QuestRecord& {
            kit::QuestRecord r;
            r.questId = id;
            r.name = "A" + std::to_string(id);
            r.npcId = kGiver;
            r.completeNpcId = kGiver;
            r.classMask = mask;
            file.records.push_back(r);
            return file.records.back();
        };
        // In a mask the high byte holds race bits and the low byte class bits; 0xFF00 admits each
        // race and, with a zero low byte, sets no class limit.
        add(7001, int16_t(0xFF00)).questLevel = 40;
        add(7002, 0x0100);
        add(7003, 0x0200);
        add(7004, 0x0101);
        add(7005, 0x0102);
        // The second number of an entry is the line code, the last two the lowest and highest
        // value accepted.
        add(7006, 0x0100).standing = {{15, 0, 1, 5}, {16, 0, 1, 5}};
        add(7007, 0x0100).standing = {{15, 3, 1, 5}};
        add(7008, 0x0300);
        kit::QuestRecord& walk = add(7009, 0x0100);
        walk.completeNpcId = kGiver;
        walk.npcId = 0x50209;
        // The walk visits kTarget first. No record names kTarget as its giver, so a mark on that
        // NPC can only come from this objective.
        walk.objectives = {kit::GotoObjective(7009, 0, kTarget), kit::GotoObjective(7009, 1, kGiver)};
        add(7010, int16_t(0xFF00)).exp = 500;
        // The file has to exist before the manager is constructed, since the record count is
        // checked right after.
        root.WriteFile("data/questAch.bin", kit::MakeQuestFile(file));
        achievements = std::make_unique<AchieveSystemManager>(root.Path());
        ASSERT_EQ(achievements->GetQuestInfoMap().GetCount(), 10);
        world.AddTemplate(0x30101);
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Insert(world.Scene()));
        g_pPlayerEntity = player;
        g_pSceneGraph = &world.Scene();
    }
    // TearDown runs before the members are destroyed, so the global is cleared while the player
    // still exists.
    void TearDown() override { g_pPlayerEntity = nullptr; }
    const CQuestInfo* Record(int32_t id) const { return achievements->GetQuestInfoMap().Find(id); }

    kit::TempDataRoot root;
    kit::ChatTexts texts{{1600001, 1600007, 1600008, 1600015, 518, 5036, 8012, 1100004, 1500323, 11015}};
    kit::EntityWorld world;
    std::unique_ptr<AchieveSystemManager> achievements;
    CPlayer* player = nullptr;
};

TEST_F(AchieveRules, SharedPredicatesOnRaceClassAndLines) {
    // The player: race bit 0x0100, class 1.
    const struct {
        int32_t id;
        bool allowed;
    } cases[] = {{7001, true}, {7002, true}, {7003, false}, {7004, true}, {7005, false}};
    // With race bit 0x0100 and class 1, 7004 (0x0101) matches on both bytes, 7005 (0x0102) has the
    // right race but another class, and 7003 (0x0200) fails on race.
    for (const auto& c : cases) EXPECT_EQ(IsQuestClassAllowed(Record(c.id)), c.allowed) << c.id;
    EXPECT_FALSE(IsQuestClassAllowed(nullptr));
    g_pPlayerEntity = nullptr;
    EXPECT_TRUE(IsQuestClassAllowed(Record(7001)));  // everybody, whoever asks
    g_pPlayerEntity = player;

    // Entries with line code 0 only do not count: met, and no matching requirement.
    EXPECT_TRUE(MeetsLineRequirements(Record(7006)));
    EXPECT_FALSE(achievements->HasMatchingLineRequirement(Record(7006)));
    // Line code 3 with value 4 lies inside the 1 to 5 that record 7007 asks for; the 6 set below
    // lies above it.
    player->standing[0] = {3, 4};
    EXPECT_TRUE(MeetsLineRequirements(Record(7007)));
    EXPECT_TRUE(achievements->HasMatchingLineRequirement(Record(7007)));
    player->standing[0] = {3, 6};
    EXPECT_FALSE(MeetsLineRequirements(Record(7007)));
    EXPECT_FALSE(achievements->HasMatchingLineRequirement(Record(7007)));
    EXPECT_TRUE(QuestHasRequiredItems(Record(7001)));
}

TEST_F(AchieveRules, AvailabilityAndNpcMarks) {
    EXPECT_EQ(achievements->GetAvailability(7002, nullptr), 2);
    EXPECT_EQ(achievements->GetAvailability(7003, nullptr), 0);  // another race
    EXPECT_EQ(achievements->GetAvailability(4242, nullptr), 0);  // no record
    achievements->AcceptAchievement(7002);
    EXPECT_EQ(achievements->GetAvailability(7002, nullptr), 1);
    EXPECT_EQ(achievements->GetNpcAvailability(kNobody, 0), 0);

    auto* nobody = dynamic_cast<CNpc*>(kit::EntityBuilder(5, kNobody & 0xFFFF, 7).Insert(world.Scene()));
    auto* target = dynamic_cast<CNpc*>(kit::EntityBuilder(5, kTarget & 0xFFFF, 8).Insert(world.Scene()));
    auto* giver = dynamic_cast<CNpc*>(kit::EntityBuilder(5, kGiver & 0xFFFF, 9).Insert(world.Scene()));
    ASSERT_TRUE(nobody && target && giver);
    // An NPC without records shows no mark; one an accepted achievement walks to shows 3.
    nobody->SetQuestMark(0);
    // The mark was set to 0 beforehand, so reading -1 proves that the refresh wrote it.
    achievements->RefreshNpcQuestMark(kNobody);
    EXPECT_EQ(nobody->GetQuestMark(), -1);
    achievements->AcceptAchievement(7009);
    achievements->RefreshNpcQuestMark(kTarget);
    EXPECT_EQ(target->GetQuestMark(), 3);
    // The giver offers achievements whose level is within reach: mark 0.
    achievements->DeleteAccepted(7009);
    // Both accepted records complete at kGiver, so they are dropped first to leave the giver only
    // achievements not yet accepted.
    achievements->DeleteAccepted(7002);
    achievements->RefreshNpcQuestMark(kGiver);
    EXPECT_EQ(giver->GetQuestMark(), 0);
    EXPECT_EQ(giver->HasStartableQuest(), 1);
}

TEST_F(AchieveRules, DescriptionLines) {
    // A cut inside a two-byte character keeps it whole before "..."; a whole line stays as it is.
    const struct {
        // The first literal is split after \xA1 because a hex escape would otherwise swallow the
        // following "cd" as more digits.
        std::string line;
        // Limit 3 falls between \xB0 and \xA1, so four bytes are kept. A limit equal to the
        // length, or -1, cuts nothing.
        int max;
        std::string want;
    } cuts[] = {{"ab\xB0\xA1" "cd", 3, "ab\xB0\xA1..."},
                {"abcdef", 3, "abc..."},
                {"abcdef", 6, "abcdef"},
                {"abcdef", -1, "abcdef"}};
    for (const auto& c : cuts) {
        std::string line = c.line;
        CutLineToBytes(line, c.max);
        EXPECT_EQ(line, c.want) << c.line << " " << c.max;
    }
    std::string out;
    achievements->GetQuestName(Record(7002), out, 2);
    EXPECT_EQ(out, "A7...");

    GetRaceLimitText(Record(7008), out);  // 0x0300
    EXPECT_EQ(out, "T1600001 T1600007, T1600008");
    // The full race mask gives one text of its own instead of a list of names.
    GetRaceLimitText(Record(7001), out);
    EXPECT_EQ(out, "T1600001 T1600015");

    // Level 116: the experience line counts the levels above 115.
    CharacterStatusRecord* status = player->GetStatus();
    ASSERT_NE(status, nullptr);
    status->level = 115;
    status->conquerorLevel = 1;
    achievements->GetExpRewardText(Record(7010), out);
    EXPECT_EQ(out, "T1100004 : 500 (0.00% T1500323 1)");
    status->conquerorLevel = 0;
    status->level = 20;
    achievements->GetExpRewardText(Record(7010), out);
    EXPECT_EQ(out, "T1100004 : 500 (0.00% T11015 20)");
    // The line gives the amount a person gets, then its share of the level's span.
    EXPECT_EQ(questkit::ExperienceLine(43500, 1, 1000), "T1100004 : 43,500 (4350.00% T11015 1)");
    // This record has no experience, and out still holds the previous line, so the call must empty
    // it.
    achievements->GetExpRewardText(Record(7001), out);
    EXPECT_EQ(out, "");

    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, each part padded to two digits.
    FormatRemainingTime(3725, out);
    EXPECT_EQ(out, "01T518 02T5036 05T8012");
    EXPECT_EQ(GetLineKindName(4), "Error");
}

}  // namespace
