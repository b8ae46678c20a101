/*
 * Checks how a character's skill slots store, time out, tick and remove affects, and which side
 * effects reach chat, message boxes, fences, the model, the mount and the guild windows. The
 * fixture loads a small skill table and makes one player the local player through a global
 * pointer. Tests then build affect records, pass them to that player's slot manager and read the
 * result from the manager or from the objects it notifies. Time comes from a scripted clock, so
 * expiry happens when a test advances it and calls Update. Many tests repeat the step on a second
 * player to show which effects belong to the local player alone.
 */
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/UIGuildSkillMessageManager.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Skill/CircleFenceManager.h"
#include "Text/BitmapFont.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Skill/SkillTree.h"
#include "app/state/ContentsManager.h"
#include "effectengine/SkillEffectNotice.h"
#include "support/EntityKit.h"
#include "support/ScreenPortRecorder.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "tables/TextMgr.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"

#include "MiniGame/FishManager.h"
#include "Interface3/MiniMap/UIWorldMap_GuildWar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Members are built in declaration order and destroyed in reverse. The root folder has to come
// before the text manager, whose path is made from it, and the player comes last so that it is
// destroyed while the clock, chat and content switches still exist.
class AffectTiming : public testing::Test {
protected:
    void SetUp() override {
        kit::SkillTableWriter w;
        // Skill takes kind, type and name, and Level adds a row for one level of that kind. Kinds
        // that get no row here, such as 5001, count as unknown to ApplyAffectSkill.
        w.Skill(5000, 16, "Swift").Level(5000, 2, {.duration = 12345});
        w.Skill(174, 16, "Snare").Skill(134, 16).Skill(7000, 128).Skill(36911, 1).Skill(32985, 1).Skill(8000, 3);
        // The fourth parameter of this row is the fence radius, 500, which the fence test reads
        // back.
        w.Skill(1070, 16).Level(1070, 0, {.duration = 10000, .param = {0, 0, 0, 500, 0}});
        w.Skill(8100, 128).Skill(8200, 1).Skill(36922, 1).Skill(264, 1).Skill(1028, 1).Skill(566, 1);
        w.Skill(36900, 1).Skill(36899, 1).Skill(36871, 1).Skill(36935, 1);
        w.Skill(36877, 1).Level(36877, 2, {.param = {0, 20, 0, 0, 0}}).Skill(16406, 16).Skill(1032, 16);
        // A failed load is fatal: googletest then skips the test body but still runs TearDown.
        ASSERT_TRUE(w.Load(root));
        texts.AddTextRecord(902, "is on you", "", "", 0.0f);
        texts.AddTextRecord(903, "has worn off", "", "", 0.0f);
        texts.AddTextRecord(905, "hurts you", "", "", 0.0f);
        // Switch registers contents under this same tag, so the two have to be changed together.
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).Life(50).At(100, 0, 100).Build()));
        // This pointer is what makes the player the local one. Players built later with id 2 are
        // not stored here, so the slots treat them as strangers.
        g_pPlayerEntity = player.get();
    }
    void TearDown() override {
        // The pointer is cleared first because the player itself is destroyed only after TearDown,
        // along with the fixture's members. The skill tables and trees outlive a test, so they are
        // emptied for the next one.
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
        ClearSkillTrees();
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    CSkillSlotManager& Slots() { return player->skillSlots; }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& m : chat.History()) out.push_back(m.text);
        return out;
    }

    kit::TempDataRoot root;
    kit::ScriptedClock clock;
    CTextMgr texts{(root.Path() + "/nothing").c_str()};
    CChatWindows chat;
    CContentsManager contents;
    std::unique_ptr<CPlayer> player;
};

TEST_F(AffectTiming, ElapsedTimeCountsAgainstTheDurationAndPassivesNeverExpire) {
    // The arguments after the kind are level, time already elapsed and duration. With 3000 of
    // 10000 ms gone, 7000 ms remain.
    ASSERT_EQ(Slots().ApplyAffectSkill(kit::MakeAffect(5000, 0, 3000, 10000)), 1);
    ASSERT_EQ(Slots().ApplyAffectSkill(kit::MakeAffect(7000, 0, 0, 10)), 1);
    EXPECT_EQ(Slots().GetAffect(5000)->Type(), 16);  // taken from the skill table
    EXPECT_EQ(Slots().GetAffect(7000)->Type(), 128);
    // At exactly 3000 + 7000 = 10000 ms the affect still holds; the next millisecond ends it.
    // Expiry needs the elapsed time to be greater than the duration, not equal to it.
    clock.AdvanceMs(7000);
    Slots().Update();
    EXPECT_TRUE(Slots().HasAffect(5000));
    clock.AdvanceMs(1);
    Slots().Update();
    EXPECT_FALSE(Slots().HasAffect(5000));
    // The passive was given 10 ms and is now more than 107000 ms old. Its type 128 from the table
    // keeps it, not its duration.
    clock.AdvanceMs(100000);
    Slots().Update();
    EXPECT_TRUE(Slots().HasAffect(7000));
}

TEST_F(AffectTiming, AnEndlessDurationTakesTheLevelsOwnAndUnknownKindsAreIgnored) {
    // A duration of 200000000 counts as endless and is replaced by the one in the level 2 row,
    // 12345 ms.
    ASSERT_EQ(Slots().ApplyAffectSkill(kit::MakeAffect(5000, 2, 0, 200000000)), 1);
    EXPECT_EQ(Slots().GetAffect(5000)->Duration(), 12345u);
    EXPECT_EQ(Slots().ApplyAffectSkill(kit::MakeAffect(5001)), 0);
    EXPECT_FALSE(Slots().HasAffect(5001));
}

TEST_F(AffectTiming, TicksTakeLifeButNeverKillByAnExactHit) {
    kit::EntityWorld world{kit::EntityWorld::Options{false, true, false, false}};
    BitmapFont font;
    player->actor = std::make_unique<kit::LoadedActor>(player.get());
    world.Scene().InsertEntity(player.get());
    // A tick equal to the remaining life leaves 1 point: 50 - 50 would be 0, yet the player stays
    // at 1. A larger tick, 60 against 50 below, does bring life to 0 rather than below it.
    Slots().ApplyAffectTick(134, 0, 0, 50);
    EXPECT_EQ(player->GetLife(), 1);
    ASSERT_EQ(font.GetActive().size(), 1u);  // the local player sees its own ticks
    EXPECT_EQ(font.GetActive()[0]->text, "50");
    EXPECT_EQ(font.GetActive()[0]->target, player->key);
    player->SetLife(50);
    Slots().ApplyAffectTick(134, 0, 0, 60);
    EXPECT_EQ(player->GetLife(), 0);
    player->SetLife(50);
    Slots().ApplyAffectTick(5000, 0, 0, 30);  // not a life-tick kind
    EXPECT_EQ(player->GetLife(), 50);
    std::unique_ptr<CPlayer> other(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).Life(50).Build()));
    // The stranger loses life as usual, 50 - 10 = 40, and the effect notice is still sent. Only
    // the floating number is left out.
    other->skillSlots.ApplyAffectTick(134, 0, 0, 10);
    EXPECT_EQ(other->GetLife(), 40);
    EXPECT_EQ(font.GetActive().size(), 2u);  // 60 above; nobody's tick for a stranger
    const SkillEffectNotice n = GetLastSkillEffectNotice();
    EXPECT_EQ(n.state, SkillEffectNotice::kAffectTick);
    EXPECT_EQ(n.target, other->key);
    // The fixture owns the player, which outlives this local world, so the player is taken out of
    // the scene before the scene is destroyed.
    world.Scene().RemoveEntity(player.get());
}

TEST_F(AffectTiming, ATrapsTickCountsForItsOwner) {
    kit::EntityWorld world{kit::EntityWorld::Options{false, true, false, false}};
    BitmapFont font;
    world.Scene().InsertEntity(player.get());
    auto* trap =
        static_cast<NetEntityClass2*>(kit::EntityBuilder(65, 1, 0x300).Mask(kCategoryCharacter).Insert(world.Scene()));
    // The owner key is the only link between the trap and the local player, and it is what lets
    // the second tick show a number.
    trap->ownerKey = player->key;
    EntityObjectClass* stranger = kit::EntityBuilder(4, 1, 0x301).Mask(kCategoryCharacter).Life(90).Insert(world.Scene());
    auto* monster = static_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 0x302).Life(90).Insert(world.Scene()));
    monster->actor = std::make_unique<kit::LoadedActor>(monster);
    g_pSceneGraph = &world.Scene();
    monster->skillSlots.ApplyAffectTick(134, 0, stranger->key.id, 10);
    EXPECT_TRUE(font.GetActive().empty());  // a monster's tick credits nobody
    monster->skillSlots.ApplyAffectTick(134, 0, trap->key.id, 10);
    ASSERT_EQ(font.GetActive().size(), 1u);  // the local player set the trap
    EXPECT_EQ(font.GetActive()[0]->target, monster->key);
    // Both ticks took life, 90 - 10 - 10 = 70, although only the trap's tick was shown. Crediting
    // a tick and applying it are separate matters.
    EXPECT_EQ(monster->GetLife(), 70);
    g_pSceneGraph = nullptr;
    world.Scene().RemoveEntity(player.get());
}

TEST_F(AffectTiming, HidingMakesTheModelTranslucentAndItsEndOpaque) {
    player->actor = std::make_unique<kit::LoadedActor>(player.get());
    Slots().ApplyAffectSkill(kit::MakeAffect(1028, 0, 0, 60000));
    Slots().ApplyAffectSkill(kit::MakeAffect(566, 0, 0, 60000));
    EXPECT_EQ(player->actor->DrawAlpha(), 120u);
    // Opaque again at the end of one, though another hiding affect stays.
    Slots().RemoveAffectSkill(*Slots().GetAffect(1028));
    EXPECT_EQ(player->actor->DrawAlpha(), 255u);
    Slots().ApplyAffectSkill(kit::MakeAffect(1028, 0, 0, 60000));
    EXPECT_EQ(player->actor->DrawAlpha(), 120u);
    // A player hidden by its own condition keeps the look.
    player->conditionWord = 0x20;
    Slots().RemoveAffectSkill(*Slots().GetAffect(1028));
    EXPECT_EQ(player->actor->DrawAlpha(), 120u);
    Slots().ApplyAffectSkill(kit::MakeAffect(5000, 0, 0, 60000));
    // The condition is cleared before the removal so that it cannot be what keeps the model
    // translucent. What remains is the kind of affect: 5000 does not hide, so its end leaves the
    // alpha at 120.
    player->conditionWord = 0;
    Slots().RemoveAffectSkill(*Slots().GetAffect(5000));
    EXPECT_EQ(player->actor->DrawAlpha(), 120u);  // only a hiding affect's end shows the model
}

TEST_F(AffectTiming, CasterHandlesAreOnlyMatchedAgainstLiveEntities) {
    kit::EntityWorld world;
    g_pSceneGraph = &world.Scene();
    EntityObjectClass* caster = kit::EntityBuilder(3, 0x200, 0x40000007).Insert(world.Scene());
    // The handles used here have at least one of their two top bits set, while 77 has neither. A
    // handle has to match an entity in the scene, whereas a plain id falls back to the slots'
    // owner without a match.
    EXPECT_EQ(Slots().ResolveCaster(0x40000007), caster->key);
    EXPECT_EQ(Slots().ResolveCaster(0x80001234), EntityKey());  // unknown handle: zero key
    EXPECT_EQ(Slots().ResolveCaster(77), player->key);          // a plain id: the owner
    // An unresolved caster does not stop the affect: the notice still goes out, with a zero caster
    // key.
    Slots().ApplyAffectSkill(kit::MakeAffect(5000, 0, 0, 100, 0xC0000009));
    EXPECT_EQ(GetLastSkillEffectNotice().caster, EntityKey());
    EXPECT_EQ(GetLastSkillEffectNotice().state, SkillEffectNotice::kAffectAdded);
    g_pSceneGraph = nullptr;
}

TEST_F(AffectTiming, TheLocalPlayerReadsWhatCameAndWent) {
    Slots().ApplyAffectSkill(kit::MakeAffect(5000, 0, 0, 1000));
    // Both skills have type 16 in the table, so the choice between the texts 902 and 905 does not
    // follow from the type alone.
    Slots().ApplyAffectSkill(kit::MakeAffect(174, 0, 0, 1000));
    Slots().RemoveAffectSkill(*Slots().GetAffect(5000));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Swift is on you", "Snare hurts you", "Swift has worn off"}));
    EXPECT_FALSE(Slots().HasAffect(5000));

    // Another entity's affects print nothing.
    std::unique_ptr<CPlayer> other(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).Build()));
    other->skillSlots.ApplyAffectSkill(kit::MakeAffect(5000));
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(AffectTiming, ChannelRecordsStayUnlessTheSkillIsPassiveOrChannelLike) {
    // Stored with Type 5 (the default of a record) through the plain storage step.
    Slots().AddAffect(kit::MakeAffect(8200, 0, 0, 0, 0, 5));
    Slots().AddAffect(kit::MakeAffect(8100, 0, 0, 0, 0, 5));
    EXPECT_FALSE(Slots().RemoveAffectRecord(8200, 0, 0));
    EXPECT_TRUE(Slots().RemoveAffectRecord(8100, 0, 0));
    EXPECT_TRUE(Slots().HasAffect(8200));
}

TEST_F(AffectTiming, FenceAffectsMakeAndRemoveTheOwnersFence) {
    // The slot manager is not handed this object, so it has to exist before the affect is applied
    // for the fence to be found in it.
    CircleFenceManager fences;
    Slots().ApplyAffectSkill(kit::MakeAffect(1070, 0, 0, 10000));
    CircleFence* fence = fences.FindFenceByOwner(player->key);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->radius, 500.0f);
    EXPECT_EQ(fence->duration, 10000u);
    // The fence is centred on its owner, which the fixture places at x 100.
    EXPECT_EQ(fence->centre.x, 100.0f);
    EXPECT_TRUE(Slots().IsFenceBound());
    Slots().RemoveAffectSkill(*Slots().GetAffect(1070));
    EXPECT_EQ(fences.FindFenceByOwner(player->key), nullptr);
}

TEST_F(AffectTiming, LeavingTheGuildDropsGuildAffectsAndSkills) {
    // AddAffect stores a record without needing a table row: 36897 has none and is still present
    // afterwards. It also shows that not every kind in the guild's number range is dropped on
    // leaving.
    for (uint16_t k : {36897, 36900, 5000}) Slots().AddAffect(kit::MakeAffect(k));
    for (uint16_t k : {36880, 10}) Slots().AddSkill(new SkillSlotEntry(k));
    Slots().ClearGuildSkillsOnLeave();
    EXPECT_TRUE(Slots().HasAffect(36897));
    EXPECT_FALSE(Slots().HasAffect(36900));
    EXPECT_TRUE(Slots().HasAffect(5000));
    EXPECT_EQ(Slots().GetSkill(36880), nullptr);
    EXPECT_NE(Slots().GetSkill(10), nullptr);
}

TEST_F(AffectTiming, ANewGuildListTakesTheGuildSkillsOffTheQuickSlots) {
    CUIMgr ui(false);
    auto* quickSlots = new CUIQuickSlotMgr(&ui, 0, 0, 100, 40);
    ui.AddWindow(quickSlots);
    // The icon's identity carries the skill kind in its low 16 bits, which is how a quick slot is
    // matched to a guild skill.
    auto icon = [](uint16_t kind) { return new CSkillIcon(nullptr, 0, 0, 32, 32, 0x1F0000u | kind, 0, nullptr); };
    quickSlots->FindBar(0)->SetSlotIcon(0, icon(36880));
    quickSlots->FindBar(0)->SetSlotIcon(1, icon(10));
    for (uint16_t k : {36880, 10}) Slots().AddSkill(new SkillSlotEntry(k));
    // Unlike ClearGuildSkillsOnLeave, this keeps the skill entry and sets its guildValue to 1.
    // Only the icon is removed, and the ordinary skill 10 keeps its slot.
    EXPECT_EQ(Slots().ResetGuildSkillsForNewList(), 1);
    EXPECT_EQ(quickSlots->GetSlotIcon(0, 0), nullptr);
    EXPECT_NE(quickSlots->GetSlotIcon(0, 1), nullptr);
    ASSERT_NE(Slots().GetSkill(36880), nullptr);  // kept, marked as taken over
    EXPECT_EQ(Slots().GetSkill(36880)->guildValue, 1);
}

TEST_F(AffectTiming, RequestAffectsAskTheLocalPlayerInABox) {
    CUIMsgBoxMgr boxes;
    texts.AddTextRecord(7580, "The guild", "", "", 0.0f);
    texts.AddTextRecord(56, " asks you to follow", "", "", 0.0f);
    // A player's request from a caster the scene does not know asks nothing.
    Slots().ApplyAffectSkill(kit::MakeAffect(264));
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // This record has the same default caster as the one before. The guild's request names the
    // guild instead of a caster, so it needs no entity in the scene.
    Slots().ApplyAffectSkill(kit::MakeAffect(36922));
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    const CUIMsgBox* box = boxes.GetBoxes()[0].get();
    EXPECT_EQ(box->GetKind(), 21);
    // The box carries what an answer needs: the asked player's type and id as identity, and the
    // affect's kind as extra value. Its text is record 7580 followed by record 56.
    EXPECT_EQ(box->GetIdentity(), NuvorID2(player->key.type, player->key.id));
    EXPECT_EQ(box->GetExtraValue(), 36922);
    ASSERT_FALSE(box->GetLines().empty());
    EXPECT_EQ(box->GetLines()[0].text, "The guild asks you to follow");
    // Another entity's affects ask nothing.
    std::unique_ptr<CPlayer> other(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).Build()));
    other->skillSlots.ApplyAffectSkill(kit::MakeAffect(36922));
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
}

TEST_F(AffectTiming, GuildAffectsNeedTheirContentSwitch) {
    Switch(102, false);
    EXPECT_EQ(Slots().ApplyGuildAffect(kit::MakeAffect(36911)), 0);
    EXPECT_FALSE(Slots().HasAffect(36911));
    Switch(102, true);
    Switch(121, true);
    // The record is already past its end, 5000 ms elapsed of 1000, and is still accepted. Applying
    // does not check for expiry.
    EXPECT_EQ(Slots().ApplyGuildAffect(kit::MakeAffect(36911, 0, 5000, 1000)), 1);
    EXPECT_TRUE(Slots().HasAffect(36911));
    ASSERT_NE(Slots().GetSkill(32985), nullptr);  // granted with the affect
    // Removal obeys the switch too: while 102 is off the call leaves the affect in place. Once it
    // is on again, the affect and the skill granted with it go together.
    Switch(102, false);
    Slots().RemoveGuildAffect(*Slots().GetAffect(36911));
    EXPECT_TRUE(Slots().HasAffect(36911));
    Switch(102, true);
    Slots().RemoveGuildAffect(*Slots().GetAffect(36911));
    EXPECT_FALSE(Slots().HasAffect(36911));
    EXPECT_EQ(Slots().GetSkill(32985), nullptr);
}

// A learned skill the local player loses is handed to the auto control by its identity; another
// entity's loses nothing there.
TEST_F(AffectTiming, ALearnedSkillRemovedReachesTheAutoControlByItsIdentity) {
    kit::ScreenPortRecorder port;
    SkillSlotEntry entry(5000);
    entry.identity = NuvorID2(0x90001, 77);
    // This manager has no owner, so it cannot belong to the local player. Its call and the null
    // entry both come before the check for an empty list, which covers the two.
    CSkillSlotManager other;
    other.OnLearnedSkillRemoved(&entry);
    Slots().OnLearnedSkillRemoved(nullptr);
    EXPECT_TRUE(port.changes.empty());
    Slots().OnLearnedSkillRemoved(&entry);
    EXPECT_EQ(port.changes,
              (std::vector<std::pair<int, int>>{{screens::kAutoControlWindow, screens::kLearnedSkillRemoved}}));
    const auto kept = screens::KeptAnswer(screens::kAutoControlWindow, screens::kLearnedSkillRemoved);
    // The kept answer is 8 bytes: the identity's type, then its id, each a little-endian 32-bit
    // value.
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_EQ(le::U32(kept.data()), 0x90001u);
    EXPECT_EQ(le::U32(kept.data() + 4), 77u);
}

TEST_F(AffectTiming, AMovementAffectEndsTheLocalPlayersMount) {
    player->mountedFlag = 1;
    player->currentState = StateId(0x60007);
    ASSERT_EQ(Slots().ApplyAffectSkill(kit::MakeAffect(1032, 0, 0, 60000)), 1);
    EXPECT_EQ(player->mountedFlag, 0);
    // The flag drops at once, while the change of state is only queued in nextState.
    EXPECT_EQ(player->nextState.code, 0x60001u);
    // Another player's affect leaves the local player's mount alone.
    std::unique_ptr<CPlayer> other(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).Build()));
    player->mountedFlag = 1;
    // The stranger is mounted as well, which shows that the affect does not end even its own
    // bearer's mount unless that bearer is the local player.
    other->mountedFlag = 1;
    other->skillSlots.ApplyAffectSkill(kit::MakeAffect(1032, 0, 0, 60000));
    EXPECT_EQ(player->mountedFlag, 1);
    EXPECT_EQ(other->mountedFlag, 1);
}

}  // namespace

TEST_F(AffectTiming, TheGuildSkillWindowFollowsGuildAffects) {
    CUIMgr ui(false);
    auto* window = new CUIGuildSkillMessageManager(&ui);
    ui.AddWindow(window);
    Switch(102, true);
    // 36900 for everyone, 36899 for members who are not the master, 36871 for the master only.
    for (uint16_t kind : {36900, 36899, 36871}) Slots().ApplyGuildAffect(kit::MakeAffect(kind));
    EXPECT_TRUE(window->IsDialogOpen(36900));
    EXPECT_TRUE(window->IsDialogOpen(36899));
    EXPECT_FALSE(window->IsDialogOpen(36871));
    EXPECT_TRUE(Slots().HasAffect(36871));  // the affect itself is kept all the same
    Slots().RemoveGuildAffect(*Slots().GetAffect(36900));
    EXPECT_FALSE(window->IsDialogOpen(36900));
    EXPECT_TRUE(window->IsDialogOpen(36899));
}

// A guild's fishing affect raises the catch rate by its level's percentage of itself and puts it
// back to the base when it ends; the master's war-area affect opens the guild-war map.
TEST_F(AffectTiming, GuildAffectsRaiseTheFishingRateAndOpenTheWarMap) {
    Switch(102, true);
    CFishManager* fishing = player->GetFishing();
    ASSERT_NE(fishing, nullptr);
    EXPECT_FLOAT_EQ(fishing->hookInterval, CFishManager::kBaseHookInterval);
    ASSERT_EQ(Slots().ApplyGuildAffect(kit::MakeAffect(36877, 2, 0, 60000)), 1);
    // The level 2 row has 20 as its second parameter, so the base 0.15 becomes 0.15 * 1.2 = 0.18.
    EXPECT_FLOAT_EQ(fishing->hookInterval, 0.15f * 1.2f);
    Slots().RemoveGuildAffect(*Slots().GetAffect(36877));
    EXPECT_FLOAT_EQ(fishing->hookInterval, CFishManager::kBaseHookInterval);

    CUIMgr ui(false);
    auto* war = new CUIWorldMap_GuildWar(&ui);
    war->SetOpenable(true);  // its layout is not the point here
    ui.AddWindow(war);
    Slots().ApplyGuildAffect(kit::MakeAffect(36935));
    EXPECT_FALSE(ui.IsWindowOpen(CUIWorldMap_GuildWar::kWindowId));  // a member who is not the master
    Slots().RemoveGuildAffect(*Slots().GetAffect(36935));
    // A player counts as the guild's master when the guild id equals the player's own character
    // id. The earlier affect is removed first so that the second one is applied afresh.
    player->SetGuildId(player->GetCharacterId());
    Slots().ApplyGuildAffect(kit::MakeAffect(36935));
    EXPECT_TRUE(ui.IsWindowOpen(CUIWorldMap_GuildWar::kWindowId));
    Slots().RemoveGuildAffect(*Slots().GetAffect(36935));
    EXPECT_FALSE(ui.IsWindowOpen(CUIWorldMap_GuildWar::kWindowId));
}

// When a transformation ends the player's own model plays its animation again from the start.
TEST_F(AffectTiming, TheEndOfATransformationPlaysTheAnimationAgain) {
    player->actor = std::make_unique<kit::LoadedActor>(player.get());
    NuvorActorClass* actor = player->actor.get();
    actor->SetClipLength(10.0f);
    ASSERT_TRUE(actor->SetAnimation(7, true, 0));
    // Half of the 10-second clip is played first. Without this the progress would be 0 already and
    // a restart could not be told from no change.
    actor->Advance(5.0f, 1.0f);
    ASSERT_NEAR(actor->GetAnimationProgress(), 50.0f, 0.01f);
    ASSERT_EQ(Slots().ApplyAffectSkill(kit::MakeAffect(16406, 0, 0, 60000)), 1);
    Slots().RemoveAffectSkill(*Slots().GetAffect(16406));
    EXPECT_EQ(actor->GetAnimation(), 7);
    EXPECT_NEAR(actor->GetAnimationProgress(), 0.0f, 0.01f);
    // The restart keeps the animation's number and its looping flag; only the progress is reset.
    EXPECT_TRUE(actor->IsLooping());
}
