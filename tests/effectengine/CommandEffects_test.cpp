// What the hit of an attack shows on the struck entity.
#include "effectengine/CommandEffects.h"
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/NetCommand.h"
#include "app/state/ContentsManager.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

namespace {

// Uses a bare scene without effect system or sound, which is enough for the hit light.
TEST(CommandEffects, AHitLightsTheTargetTowardsTheAttackerUnlessTheModeIsSilent) {
    kit::EntityWorld world;
    CContentsManager contents;
    contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
    EntityObjectClass* wolf = kit::EntityBuilder(4, 0x2A, 7).At(0, 0, 0).Insert(world.Scene());
    // The light goes 100 from the struck player towards the attacker at 0, so x is 200 - 100 =
    // 100.
    EntityObjectClass* player = kit::EntityBuilder(3, 0x101, 1).At(200, 0, 0).Insert(world.Scene());
    // The command carries only keys, and the entities behind them are found through the global
    // scene.
    g_pSceneGraph = &world.Scene();
    kit::NetCommandBuilder hit;
    hit.Attack(wolf->key).Target(player->key, 258, 90);

    // The silent mode is tried first, because the light stays on after the normal hit.
    EXPECT_EQ(PresentAttackHit(hit.Get(), wolf->GetEffectList(), 0, 4), -1);
    EXPECT_FALSE(player->hitLight.on);
    PresentAttackHit(hit.Get(), wolf->GetEffectList(), 0, 1);
    ASSERT_TRUE(player->hitLight.on);
    EXPECT_FLOAT_EQ(player->hitLight.duration, 0.2f);
    EXPECT_FLOAT_EQ(player->hitLight.range, 300.0f);
    EXPECT_FLOAT_EQ(player->hitLight.attenuation[1], 0.0015f);
    // 100 towards the attacker and 100 up.
    EXPECT_FLOAT_EQ(player->hitLight.position.x, 100.0f);
    EXPECT_FLOAT_EQ(player->hitLight.position.y, 100.0f);
    EXPECT_FLOAT_EQ(player->hitLight.position.z, 0.0f);
    // An entry past the command's targets or an absent attacker does nothing.
    player->hitLight.on = false;
    // The command has one target, so index 1 is past its end.
    EXPECT_EQ(PresentAttackHit(hit.Get(), nullptr, 1, 1), -1);
    EXPECT_FALSE(player->hitLight.on);
    g_pSceneGraph = nullptr;
}

TEST(CommandEffects, OnlyTheTwoTargetSkillsLandOnTheTarget) {
    // The direct neighbours are tested because the skills that qualify are not a continuous range:
    // 32799 lies between them and does not count.
    for (int skill : {32797, 32799, 32801, 0}) EXPECT_FALSE(IsSkill32798Or32800(skill)) << skill;
    EXPECT_TRUE(IsSkill32798Or32800(32798));
    EXPECT_TRUE(IsSkill32798Or32800(32800));
}

}  // namespace
