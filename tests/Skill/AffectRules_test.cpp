#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Skill/SkillTree.h"
#include "app/state/ContentsManager.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AffectRules : public testing::Test {
protected:
    void SetUp() override {
        kit::SkillTableWriter w;
        w.Param(171, 0, 1, 10).Param(4108, 0, 1, 20).Param(516, 0, 0, 40).Param(199, 0, 2, 15);
        w.Param(1065, 0, 2, 3).Param(269, 0, 3, 1500).Param(526, 0, 3, 700).Param(565, 0, 3, 900);
        w.Param(36875, 0, 1, 5).Param(36875, 1, 1, 12).Param(337, 0, 2, 30).Param(190, 0, 0, 10);
        w.Param(1028, 0, 0, 30).Param(1028, 0, 1, 10);
        for (uint16_t k : {171, 4108, 516, 199, 1065, 269, 526, 565, 36875, 337, 190, 174, 1072, 36886, 566})
            w.Skill(k, 16);
        w.Skill(1028, 5).Skill(9000, 8).Skill(9001, 144).Skill(192, 144).Skill(9002, 128).Skill(9003, 3);
        ASSERT_TRUE(w.Load(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (int n : {109, 147, 148}) contents.RegisterContent(n, 0, TAG_1_0_0_0, -1);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
        ClearSkillTrees();
    }
    std::unique_ptr<CPlayer> Player(uint32_t race, uint32_t id, int level = 30) {
        std::unique_ptr<CPlayer> p(static_cast<CPlayer*>(kit::EntityBuilder(3, race, id).Build()));
        p->GetStatus()->level = int16_t(level);
        return p;
    }
    kit::TempDataRoot root;
    kit::ScriptedClock clock;
    CContentsManager contents;
};

TEST_F(AffectRules, MoveRateSumsSlowsAndHiddenOwnersGainNothing) {
    CSkillSlotManager slots;
    slots.AddAffect(kit::MakeAffect(171));
    slots.AddAffect(kit::MakeAffect(4108));
    EXPECT_FLOAT_EQ(slots.GetMoveSpeedRate(nullptr), 0.7f);
    slots.AddAffect(kit::MakeAffect(516));
    EXPECT_FLOAT_EQ(slots.GetMoveSpeedRate(nullptr), 1.1f);
    ASSERT_TRUE(slots.AddAffect(kit::MakeAffect(566)));  // hidden: the speed-up no longer counts
    ASSERT_TRUE(slots.IsHidden());
    EXPECT_FLOAT_EQ(slots.GetMoveSpeedRate(nullptr), 0.7f);

    contents.RegisterContent(147, 1, TAG_1_0_0_0, -1);  // the alternative counts speed-ups all the same
    EXPECT_FLOAT_EQ(slots.GetMoveSpeedRate(nullptr), 1.1f);
}

TEST_F(AffectRules, AnimationRateTakesTheLargestEffectInAttackAndMoveStates) {
    auto p = Player(0x100, 1);
    CSkillSlotManager& slots = p->skillSlots;
    slots.AddAffect(kit::MakeAffect(199));
    slots.AddAffect(kit::MakeAffect(337));
    slots.AddAffect(kit::MakeAffect(190));
    p->currentState = StateId(0x60006);
    EXPECT_FLOAT_EQ(slots.GetAnimationSpeedRate(p.get()), 1.0f);  // neither attacking nor moving
    p->currentState = StateId(0x20001);
    EXPECT_FLOAT_EQ(slots.GetAnimationSpeedRate(p.get()), 1.2f);  // max(0, 30) - 10
    p->currentState = StateId(0x60001);
    EXPECT_FLOAT_EQ(slots.GetAnimationSpeedRate(p.get()), 1.15f);  // 199 gives Param 2 in moves
    contents.RegisterContent(148, 1, TAG_1_0_0_0, -1);
    p->currentState = StateId(0x20001);
    EXPECT_FLOAT_EQ(slots.GetAnimationSpeedRate(p.get()), 1.2f);  // 0 (199's Param 1) + 30 - 10
}

TEST_F(AffectRules, ActionLockCodeFollowsKindOrder) {
    struct Case {
        std::vector<uint16_t> kinds;
        int code;
    };
    for (const Case& c : {Case{{1072, 174}, 1}, Case{{1072}, 4}, Case{{213}, 2}, Case{{8226, 130}, 1},
                          Case{{1056}, 3}, Case{{500}, 0}}) {
        CSkillSlotManager slots;
        for (uint16_t k : c.kinds) slots.AddAffect(kit::MakeAffect(k));
        EXPECT_EQ(slots.GetActionLockCode(), c.code) << c.kinds[0];
        EXPECT_EQ(slots.IsActionLocked(), c.code != 0);
    }
}

TEST_F(AffectRules, ImmunityAndBeneficialKinds) {
    CSkillSlotManager slots;
    slots.AddAffect(kit::MakeAffect(174));
    EXPECT_TRUE(slots.IsCrowdControlledFor(500));
    EXPECT_FALSE(slots.IsImmuneTo(130));
    slots.AddAffect(kit::MakeAffect(200));
    EXPECT_TRUE(slots.IsImmuneTo(130));
    EXPECT_FALSE(slots.IsImmuneTo(178));  // 178 looks only at the strong protections
    EXPECT_FALSE(slots.IsImmuneTo(567));
    slots.AddAffect(kit::MakeAffect(1108));
    EXPECT_TRUE(slots.IsImmuneTo(178));

    EXPECT_FALSE(CSkillSlotManager::IsBeneficialKind(9000));   // Type 8
    EXPECT_TRUE(CSkillSlotManager::IsBeneficialKind(9001));    // Type 144, not harmful
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialKind(192));    // Type 144, harmful
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialKind(0));
    EXPECT_TRUE(CSkillSlotManager::IsBeneficialAffectKind(9002));  // passive
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialAffectKind(9003)); // toggle
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialAffectKind(12345)); // unknown

    CSkillSlotManager held;
    held.AddAffect(kit::MakeAffect(130, 0, 0, 100, 55));
    EXPECT_TRUE(held.HasControlAffectFrom(55));
    EXPECT_FALSE(held.HasControlAffectFrom(56));
}

TEST_F(AffectRules, ConcealmentDependsOnLevelGapAndTheRevealedFlag) {
    auto local = Player(0x100, 1, 40);
    g_pPlayerEntity = local.get();
    auto hidden = Player(0x100, 2, 30);
    hidden->skillSlots.AddAffect(kit::MakeAffect(36886));
    EXPECT_TRUE(hidden->skillSlots.IsConcealedFromLocalPlayer());  // at any level gap
    hidden->skillSlots.revealed = true;
    EXPECT_FALSE(hidden->skillSlots.IsConcealedFromLocalPlayer());
    EXPECT_FALSE(local->skillSlots.IsConcealedFromLocalPlayer());

    auto shade = Player(0x100, 3, 36);
    shade->skillSlots.AddAffect(kit::MakeAffect(1102));
    EXPECT_TRUE(shade->skillSlots.IsConcealedFromLocalPlayer());  // 40 - 36 = 4: within 5
    shade->GetStatus()->level = 34;
    EXPECT_FALSE(shade->skillSlots.IsConcealedFromLocalPlayer());  // 6 levels apart
}

TEST_F(AffectRules, DanHidingRunsOnTheChannelAndReachesFurtherWith1065) {
    auto local = Player(0x100, 1, 40);
    g_pPlayerEntity = local.get();
    auto dan = Player(0x800, 2, 32);  // 8 levels below
    auto* entry = new SkillSlotEntry(1028);
    entry->state = kSkillActive;
    ASSERT_TRUE(dan->skillSlots.AddSkill(entry));
    EXPECT_TRUE(dan->skillSlots.IsHidden());
    EXPECT_FALSE(dan->skillSlots.IsConcealedFromLocalPlayer());
    dan->skillSlots.AddAffect(kit::MakeAffect(1065));  // Param 2 of 3: reach 8
    EXPECT_TRUE(dan->skillSlots.IsConcealedFromLocalPlayer());
    // The channel's own span hides its speed: 30 - 10.
    EXPECT_FLOAT_EQ(dan->skillSlots.GetMoveSpeedRate(dan.get()), 0.8f);
}

TEST_F(AffectRules, DetectionRangeAndGuildBonus) {
    auto elf = Player(0x200, 1);
    elf->skillSlots.AddAffect(kit::MakeAffect(269));
    EXPECT_FLOAT_EQ(elf->skillSlots.GetDetectionRange(), 1500.0f);
    auto halfElf = Player(0x400, 2);
    halfElf->skillSlots.AddAffect(kit::MakeAffect(565));
    halfElf->skillSlots.AddAffect(kit::MakeAffect(526));
    EXPECT_FLOAT_EQ(halfElf->skillSlots.GetDetectionRange(), 700.0f);  // the lower kind first
    CSkillSlotManager monster;
    monster.AddAffect(kit::MakeAffect(269));
    EXPECT_FLOAT_EQ(monster.GetDetectionRange(), 0.0f);

    auto member = Player(0x100, 3);
    EXPECT_FLOAT_EQ(member->skillSlots.GetGuildBonusRate(), 0.0f);
    member->skillSlots.AddAffect(kit::MakeAffect(36875));
    member->guildLevel = 4;  // level index 1
    EXPECT_FLOAT_EQ(member->skillSlots.GetGuildBonusRate(), 0.12f);
    member->guildLevel = 7;  // index 2 has no level: level 0
    EXPECT_FLOAT_EQ(member->skillSlots.GetGuildBonusRate(), 0.05f);
    EXPECT_EQ(CSkillSlotManager::GetLevelIndexForGuildLevel(10), 3);
    EXPECT_EQ(CSkillSlotManager::GetLevelIndexForGuildLevel(11), 0);
}

TEST_F(AffectRules, KindSetsAsData) {
    EXPECT_TRUE(CSkillSlotManager::IsStunKind(32909));
    EXPECT_FALSE(CSkillSlotManager::IsStunKind(32910));
    EXPECT_TRUE(CSkillSlotManager::IsBlinkBlockKind(32945));
    EXPECT_TRUE(CSkillSlotManager::IsHarmfulKind(32968));
    EXPECT_TRUE(CSkillSlotManager::IsNoticeAffectKind(2055));
    EXPECT_FALSE(CSkillSlotManager::IsNoticeAffectKind(2057));
    EXPECT_TRUE(CSkillSlotManager::IsInstantCastKind(310));
    EXPECT_FALSE(CSkillSlotManager::IsHideKindStrict(40974));
    EXPECT_TRUE(CSkillSlotManager::IsHideKind(40974));
    EXPECT_TRUE(CSkillSlotManager::IsSilenceKind(1079));
    EXPECT_FALSE(CSkillSlotManager::IsSilenceKind(1081));
    CSkillSlotManager slots;
    slots.AddAffect(kit::MakeAffect(1030));
    EXPECT_EQ(slots.GetReflectAffectKind(), 1030);
    EXPECT_FALSE(slots.HasReflectAffect());
}

}  // namespace
