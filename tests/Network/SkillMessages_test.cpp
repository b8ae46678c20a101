#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/MainInterface/NotificationSentence.h"
#include "EntityManager/EntityScripts.h"
#include "Frame/GameDocFrame.h"
#include "tables/RegionMgr.h"
#include "EntityManager/EntityScriptManager.h"
#include "Interface3/MainInterface/SkillIcon_Direct.h"
#include "Network/EntityStateMessages.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Interface3/PvpDungeon/UIRobber.h"
#include "Interface3/UISkill/UIEraseAbility.h"
#include "Interface3/UISkill/UIPortalWarp.h"
#include "Skill/PartyMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/NetCommand.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/DataTableSchemas.h"
#include "support/SentRequests.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/ProtocolDispatch.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlayerType = 0x30100, kMonsterType = 0x40001;


// The 50-byte affect event: event, entity key, the 36-byte record, value, result.
std::vector<uint8_t> AffectBody(uint8_t event, const EntityKey& key, uint16_t kind, uint8_t result,
                                uint32_t duration = 60000, uint32_t caster = 0, uint8_t level = 0, int32_t value = 0) {
    kit::LeBytes b;
    b.U8(event).U32(key.type).U32(key.id).Bytes(kit::AffectRecordBytes(kind, level, 500, duration, caster));
    b.U32(uint32_t(value)).U8(result);
    return kit::BodyOf(b);
}

// The 33-byte cast record, then (count - 1) further targets of 8 bytes.
std::vector<uint8_t> CastBody(const EntityKey& caster, uint16_t kind, uint8_t event, uint8_t phase,
                              const std::vector<EntityKey>& targets, int declared = -1) {
    kit::LeBytes b;
    b.U32(caster.type).U32(caster.id).U16(kind).U8(event).Zeros(12).U8(phase);
    b.U8(uint8_t(declared >= 0 ? declared : int(targets.size())));
    const EntityKey first = targets.empty() ? EntityKey() : targets[0];
    b.U32(first.type).U32(first.id);
    for (size_t i = 1; i < targets.size(); ++i) b.U32(targets[i].type).U32(targets[i].id);
    return kit::BodyOf(b);
}

class SkillMessages : public ::testing::Test {
protected:
    void SetUp() override {
        kit::SkillTableWriter w;
        w.Skill(5000, 16, "Swift").Skill(1071, 16).Skill(33005, 16).Skill(1077, 16).Skill(32987, 16).Skill(293, 16);
        w.Skill(32980, 16, "Bind").Level(32980, 0, {}).Skill(1028, 16, "Veil").Skill(566, 16, "Shade");
        w.Skill(8197, 16).Level(8197, 1, {.duration = 4321});
        w.Skill(700, 16, "Bolt").Skill(701, 3).Skill(36900, 16).Skill(36901, 16).Skill(32986, 16).Skill(16406, 16);
        w.Skill(702, 16, "Storm").Level(702, 2, {.castingTime = 3000}).Skill(703, 16).Level(703, 0, {.castingTime = 1000});
        ASSERT_TRUE(w.Load(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(kPlayerType);
        world.AddTemplate(kMonsterType);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        monster = static_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 9).Life(80).At(50, 0, 0).Insert(world.Scene()));
        monster->name = "Wolf";
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
        ClearSkillTrees();
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& m : chat.History()) out.push_back(m.text);
        return out;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    int Queued(const EntityObjectClass* e) { return CNetCommandManager::GetInstance()->CountCommands(e); }

    kit::TempDataRoot root;
    kit::TextInputRig rig;  // the matching window makes its text inputs
    kit::ScriptedClock clock;
    kit::ChatTexts texts{9038, 4311, 4312, 4313, 40102, 1905200, 7563, 7564};
    CChatWindows chat;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    GuildDataManager guild;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    NetEntityClass2* monster = nullptr;
};

TEST_F(SkillMessages, AffectStartsByKind) {
    EXPECT_EQ(Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 5000, 0)), 0);
    ASSERT_TRUE(monster->skillSlots.HasAffect(5000));
    // Applied with nothing elapsed: the whole duration is still ahead.
    EXPECT_EQ(monster->skillSlots.GetAffect(5000)->Time(), SkillTickNow());

    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 33005, 0));
    EXPECT_FALSE(monster->skillSlots.HasAffect(33005));  // ignored kind

    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 8197, 0));
    EXPECT_FALSE(monster->skillSlots.HasAffect(8197));  // level 0 has no record
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 8197, 0, 60000, 0, 1));
    ASSERT_TRUE(monster->skillSlots.HasAffect(8197));
    EXPECT_EQ(monster->skillSlots.GetAffect(8197)->Duration(), 4321u);

    // A binding is applied and stuns, unless the entity is action-locked already.
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 32980, 0));
    EXPECT_TRUE(monster->skillSlots.HasAffect(32980));
    EXPECT_EQ(monster->nextState.code, 0x120001u);
    monster->nextState = StateId{0};
    monster->currentState = StateId{0xE0001};
    Dispatch(kSkillAffectOpcode, AffectBody(7, monster->key, 32980, 0));
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 32980, 0));
    EXPECT_EQ(monster->nextState.code, 0u);

    // Unknown entity or kind: nothing, and still a handled message. A short body fails.
    EXPECT_EQ(Dispatch(kSkillAffectOpcode, AffectBody(6, EntityKey(kMonsterType, 77), 5000, 0)), 0);
    EXPECT_EQ(Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 4999, 0)), 0);
    kit::BugReportRecorder reports;
    auto body = AffectBody(6, monster->key, 5000, 0);
    body.pop_back();
    EXPECT_EQ(Dispatch(kSkillAffectOpcode, body), 1);
}

// The end of a hold (1071) takes the affect off and forgets the target the entity was about to strike.
TEST_F(SkillMessages, TheEndOfAHoldDropsThePendingTarget) {
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 1071, 0));
    ASSERT_TRUE(local->skillSlots.HasAffect(1071));
    local->pendingSkillTargetKey = monster->key;
    local->pendingSkillTargetSkill = 700;
    Dispatch(kSkillAffectOpcode, AffectBody(7, local->key, 1071, 0));
    EXPECT_FALSE(local->skillSlots.HasAffect(1071));
    EXPECT_TRUE(local->pendingSkillTargetKey.IsNull());
    EXPECT_EQ(local->pendingSkillTargetSkill, 0);
    EXPECT_TRUE(local->heldFlag);
    // A refused end clears the held flag and keeps the target.
    local->pendingSkillTargetKey = monster->key;
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 1071, 0));
    Dispatch(kSkillAffectOpcode, AffectBody(7, local->key, 1071, 2));
    EXPECT_FALSE(local->heldFlag);
    EXPECT_EQ(local->pendingSkillTargetKey, monster->key);
}

TEST_F(SkillMessages, AffectResultsKillReportAndQueue) {
    // Result 3 kills, except kind 1077.
    Dispatch(kSkillAffectOpcode, AffectBody(8, monster->key, 1077, 3));
    EXPECT_EQ(monster->GetLife(), 80);
    Dispatch(kSkillAffectOpcode, AffectBody(8, monster->key, 5000, 3));
    EXPECT_EQ(monster->GetLife(), 0);
    EXPECT_EQ(monster->nextState.code, 0x80001u);  // the dying request reached it
    EXPECT_EQ(Queued(monster), 0);

    // Result 4: the local player reads its own failure; another entity's only when the player cast it.
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 700, 4));
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 700, 4, 60000, local->GetId()));
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 700, 4, 60000, 555));
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 700, 5));
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 700, 2));  // a start with result 2 says nothing
    Dispatch(kSkillAffectOpcode, AffectBody(8, local->key, 700, 2));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"BoltT4311", "WolfT40102 BoltT4311", "T4312", "BoltT9038"}));
    // Each of those lasting a second or more went on to the entity's queue as an affect command.
    EXPECT_EQ(Queued(local), 3);
    EXPECT_EQ(Queued(monster), 2);

    // Result 1 removes without a line; a short affect queues nothing.
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 5000, 0));
    Dispatch(kSkillAffectOpcode, AffectBody(8, monster->key, 5000, 1, 999));
    EXPECT_FALSE(monster->skillSlots.HasAffect(5000));
    EXPECT_EQ(Queued(monster), 2);
    Dispatch(kSkillAffectOpcode, AffectBody(8, monster->key, 5000, 1, 5000));
    NetCommand* command = CNetCommandManager::GetInstance()->FindNextCommand(monster);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->kind, NetCommand::kCast);
    EXPECT_EQ(command->affectRemoval, 1);
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(SkillMessages, AffectEndsRemoveOnlyTheirKinds) {
    for (uint16_t kind : {5000, 32987}) Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, kind, 0));
    Dispatch(kSkillAffectOpcode, AffectBody(7, monster->key, 5000, 0));
    Dispatch(kSkillAffectOpcode, AffectBody(7, monster->key, 32987, 0));
    EXPECT_TRUE(monster->skillSlots.HasAffect(5000));  // ends locally, by its own time
    EXPECT_FALSE(monster->skillSlots.HasAffect(32987));
    // Guild affects need their switch both ways.
    Switch(102, true);
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 36900, 0));
    EXPECT_TRUE(local->skillSlots.HasAffect(36900));
    Dispatch(kSkillAffectOpcode, AffectBody(7, local->key, 36900, 0));
    EXPECT_FALSE(local->skillSlots.HasAffect(36900));
}

TEST_F(SkillMessages, CastNoticesQueueCommandsWithTheirTargets) {
    NetEntityClass2* other = static_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 10).Insert(world.Scene()));
    // Three targets: the first in the record, two after it.
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 700, 4, 0, {local->key, other->key, monster->key}));
    NetCommand* command = CNetCommandManager::GetInstance()->FindNextCommand(monster);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->cast.castSkillId, 700);
    EXPECT_EQ(command->cast.primaryTarget, local->key);
    ASSERT_EQ(command->ExtraTargetCount(), 2);
    EXPECT_EQ(command->extraTargets[0], other->key);
    EXPECT_EQ(command->extraTargets[1], monster->key);
    EXPECT_EQ(monster->GetTargetSelect() ? monster->GetTargetSelect()->GetTargetId() : local->key, local->key);
    CNetCommandManager::GetInstance()->FlushCommands(monster);

    // A count the body does not carry reads only what is there.
    Dispatch(kSkillCastOpcode, CastBody(other->key, 700, 4, 0, {local->key}, 200));
    command = CNetCommandManager::GetInstance()->FindNextCommand(other);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->ExtraTargetCount(), 0);
    CNetCommandManager::GetInstance()->FlushCommands(other);

    // A start, then its end in phase 2: the queued start is marked ended.
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 700, 3, 0, {local->key}));
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 700, 1, 2, {local->key}));
    EXPECT_EQ(Queued(monster), 1);
    EXPECT_EQ(CNetCommandManager::GetInstance()->FindNextCommand(monster)->cast.castType, 1);
    EXPECT_EQ(monster->nextState.code, 0x60006u);
    CNetCommandManager::GetInstance()->FlushCommands(monster);

    // Type-3 skills become active without a command: another entity's entry is made for the cast.
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 701, 4, 0, {local->key}));
    EXPECT_EQ(Queued(monster), 0);
    EXPECT_TRUE(monster->skillSlots.IsSkillActive(701));
    EXPECT_EQ(monster->skillSlots.GetSkill(701)->state, kSkillActive);
    // Out-of-range notices change nothing: no kind, a fifth phase, a level beyond the table's.
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 0, 4, 0, {local->key}));
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 700, 5, 0, {local->key}));
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 700, 4, 7, {local->key}));
    EXPECT_EQ(Queued(monster), 0);
}

TEST_F(SkillMessages, LearnUseAndGuildAnswers) {
    local->skillSlots.learnRequestPending = true;
    Dispatch(kSkillLearnOpcode, kit::BodyOf(kit::LeBytes().U32(0).U16(700).U8(3).U8(0).U16(12)));
    EXPECT_FALSE(local->skillSlots.learnRequestPending);
    ASSERT_NE(local->skillSlots.GetSkill(700), nullptr);
    EXPECT_EQ(local->skillSlots.GetSkill(700)->level, 3);
    EXPECT_EQ(local->GetStatus()->skillPoints, 12);
    Dispatch(kSkillLearnOpcode, kit::BodyOf(kit::LeBytes().U32(0).U16(700).U8(4).U8(0).U16(11)));
    EXPECT_EQ(local->skillSlots.GetSkill(700)->level, 4);

    Switch(102, true);
    Dispatch(kSkillLearnOpcode, kit::BodyOf(kit::LeBytes().U32(0).U16(36901).U8(1).U8(1).U16(40)));
    ASSERT_NE(local->skillSlots.GetSkill(36901), nullptr);
    EXPECT_EQ(local->skillSlots.GetSkill(36901)->guildValue, 1);
    EXPECT_EQ(guild.GetGuildSkillPoints(), 40);

    local->skillSlots.requestInFlight = true;
    Dispatch(kSkillUseOpcode, kit::BodyOf(kit::LeBytes().U32(6).U16(700).U8(0)));
    EXPECT_FALSE(local->skillSlots.requestInFlight);
    Dispatch(kSkillUseExOpcode, kit::BodyOf(kit::LeBytes().U32(0).U16(700).Zeros(4)));
    EXPECT_EQ(Lines().size(), 1u);  // the refused use only

    // The guild's list keeps guild kinds only; the points answer suspends the guild skills.
    kit::LeBytes list;
    list.U16(36901).U8(2).U16(700).U8(5).U16(41100).U8(1).Zeros(3 * 97);
    Dispatch(kSkillGuildListOpcode, kit::BodyOf(list));
    EXPECT_EQ(guild.GetGuildSkills(), (std::map<uint16_t, uint8_t>{{36901, 2}, {41100, 1}}));
    local->skillSlots.GetSkill(36901)->guildValue = 0;
    Dispatch(kSkillGuildPointsOpcode, kit::BodyOf(kit::LeBytes().U32(0).U32(1).U32(77)));
    EXPECT_EQ(local->skillSlots.GetSkill(36901)->guildValue, 1);
    EXPECT_EQ(guild.GetGuildSkillPoints(), 77);

    // The old guild skills go with a good refresh answer.
    Dispatch(kGuildOldSkillRefreshOpcode, {0});
    EXPECT_EQ(local->skillSlots.GetSkill(36901), nullptr);
    EXPECT_NE(local->skillSlots.GetSkill(700), nullptr);
}

TEST_F(SkillMessages, RequestsGoOutByteExact) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    const float at[3] = {1.5f, 0.0f, -2.0f};
    EXPECT_EQ(SendSkillUse(1, 700, 0x01020304, 7, at), 0);
    EXPECT_EQ(SendSkillLearn(0x1234), 0);
    EXPECT_EQ(SendSkillMessage(36874, true, std::string(40, 'x')), 0);
    EXPECT_EQ(SendSkillUseEx(700, 9, 33, 1), 0);
    auto frames = kit::TakeSentFrames(core, server, 4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].opcode, kSkillUseOpcode);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(700).U32(0x01020304).U8(7).F32(1.5f).F32(0.0f).F32(-2.0f)));
    EXPECT_EQ(frames[1].body, kit::BodyOf(kit::LeBytes().U16(0x1234)));
    // The message skills keep 30 characters of their text (160 for the long ones), then 7 zeros.
    EXPECT_EQ(frames[2].opcode, kSkillUseExOpcode);
    EXPECT_EQ(frames[2].body, kit::BodyOf(kit::LeBytes().U16(36874).U8(1).U16(30).Bytes(std::string(30, 'x')).Zeros(7)));
    EXPECT_EQ(frames[3].body, kit::BodyOf(kit::LeBytes().U16(700).U32(9).U32(33).U8(1)));

    // A skill teleport moves the player and reports the arrival as kind 14 with the skill; a
    // destination that is no number moves nobody.
    auto teleport = [](uint8_t result, float x) {
        return kit::BodyOf(kit::LeBytes().U8(result).U16(4120).F32(x).F32(20.0f).F32(300.0f));
    };
    Dispatch(kSkillTeleportOpcode, teleport(0, std::nanf("")));
    Dispatch(kSkillTeleportOpcode, teleport(1, 100.0f));
    EXPECT_EQ(local->position.x, 0.0f);
    Dispatch(kSkillTeleportOpcode, teleport(0, 100.0f));
    EXPECT_EQ(local->position.x, 100.0f);
    // The mail system closes first (its close notice), then the arrival goes out.
    frames = kit::TakeSentFrames(core, server, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x260E);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(0)));
    EXPECT_EQ(frames[1].opcode, 0x8002);
    EXPECT_EQ(frames[1].body, kit::BodyOf(kit::LeBytes().F32(100.0f).F32(20.0f).F32(300.0f).U8(14).U32(4120).U32(0)));
}

TEST_F(SkillMessages, EscapeStopsOnlyALongCastWithMoreThanASecondLeft) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    auto cast = [](const EntityKey& caster, uint16_t kind, uint8_t level) {
        SkillCastRecord record;
        record.caster = caster;
        record.castSkillId = kind;
        record.castType = SkillCastRecord::kCastStart;
        record.level = level;
        return record;
    };
    local->skillSlots.OnLearnResult(0, 702, 2, 0, 0);
    local->skillSlots.OnLearnResult(0, 703, 0, 0, 0);
    CSkillSlotManager& skills = local->skillSlots;
    local->currentState = StateId(0xE0001);
    local->lastActionTime = FrameClockNow();  // the cast state began now
    EXPECT_FALSE(skills.RequestCastCancel());  // nothing is cast
    skills.StartSkillCast(cast(local->key, 702, 2));
    clock.AdvanceMs(900);
    EXPECT_TRUE(skills.RequestCastCancel());  // 3 whole seconds less 0.9 s
    clock.AdvanceMs(1200);
    EXPECT_FALSE(skills.RequestCastCancel());  // less than a second more
    skills.StartSkillCast(cast(local->key, 703, 0));  // a one-second cast is never long
    EXPECT_FALSE(skills.RequestCastCancel());
    monster->skillSlots.StartSkillCast(cast(monster->key, 702, 2));
    EXPECT_FALSE(monster->skillSlots.RequestCastCancel());  // the local player's casts only
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillCastStopOpcode);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U16(702)));
}

// A skill-made item: a new one takes the record's place with its stack, one the player holds only
// takes the new stack, and an item of no known type is not placed.
TEST_F(SkillMessages, ItemsMadeBySkillsTakeTheirPlaceOrGrowTheirStack) {
    SetServiceIndex(0);
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, 0x280001, "Herb", 1);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    NuvorItemManager items(root.Path(), 0);
    NuvorItemSlotManager* slots = local->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    auto body = [](const kit::QrItemBytes& r) {
        const std::string bytes = r.Bytes() + std::string(4, '\x7F');  // four trailing bytes, not read
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    kit::QrItemBytes made;
    made.type = 0x280001;
    made.id = 41;
    made.inventory = 1;
    made.slot = 3;
    made.stack = 5;
    EXPECT_EQ(Dispatch(kSkillItemMadeOpcode, body(made)), 0);
    NuvorItem* herb = slots->GetItem(1, 3);
    ASSERT_NE(herb, nullptr);
    EXPECT_EQ(herb->GetId().id, 41u);
    EXPECT_EQ(herb->GetAttribute(IAT_CUR_STACK), 5);
    made.slot = 7;
    made.stack = 9;
    EXPECT_EQ(Dispatch(kSkillItemMadeOpcode, body(made)), 0);
    EXPECT_EQ(slots->GetItem(1, 7), nullptr);
    EXPECT_EQ(herb->GetAttribute(IAT_CUR_STACK), 9);
    made.type = 0x28FFFF;
    made.id = 42;
    EXPECT_EQ(Dispatch(kSkillItemMadeOpcode, body(made)), 0);
    EXPECT_EQ(slots->GetItem(1, 7), nullptr);
    kit::BugReportRecorder reports;
    std::vector<uint8_t> shortBody = body(made);
    shortBody.resize(64);
    EXPECT_EQ(Dispatch(kSkillItemMadeOpcode, shortBody), 1);
    EXPECT_FALSE(reports.Reports().empty());
}

// The battlefield's blessings are announced to their own player inside the battlefield only.
TEST_F(SkillMessages, BattlefieldAffectsAnnounceTheirNames) {
    kit::SkillTableWriter w;
    w.Skill(32995, 16, "Valor").Level(32995, 0, {.duration = 9000}).Skill(32996, 16, "Might").Level(32996, 2, {});
    ASSERT_TRUE(w.Load(root));
    texts.Texts().AddTextRecord(1950013, "gained {0}!", "", "", 0.0f);
    texts.Texts().AddTextRecord(1950014, "{0} rises to {0}", "", "", 0.0f);
    auto* banner = new CNotificationSentence(&ui);
    ui.AddWindow(banner);
    PvPBattlefieldState::Clear();

    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32995, 0));
    EXPECT_TRUE(local->skillSlots.HasAffect(32995));
    EXPECT_EQ(banner->GetLine(0), "");  // outside the battlefield
    PvPBattlefieldState::SetInBattlefield(true);
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 32995, 0));
    EXPECT_EQ(banner->GetLine(0), "");  // not the own player
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32995, 0));
    EXPECT_EQ(banner->GetLine(0), "gained Valor!");
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32996, 0, 60000, 0, 2));
    EXPECT_EQ(banner->GetLine(0), "Might rises to 3");
    PvPBattlefieldState::Clear();
}

// The arena's blessings take the same road: 32997 by name, 32998 by name and level; 32999 is
// applied without a word.
TEST_F(SkillMessages, ArenaAffectsAnnounceTheirNames) {
    kit::SkillTableWriter w;
    w.Skill(32997, 16, "Haste").Level(32997, 0, {.duration = 9000});
    w.Skill(32998, 16, "Ward").Level(32998, 4, {.duration = 9000});
    w.Skill(32999, 16, "Mire").Level(32999, 0, {.duration = 9000});
    ASSERT_TRUE(w.Load(root));
    texts.Texts().AddTextRecord(1950013, "gained {0}!", "", "", 0.0f);
    texts.Texts().AddTextRecord(1950014, "{0} rises to {0}", "", "", 0.0f);
    auto* banner = new CNotificationSentence(&ui);
    ui.AddWindow(banner);
    PvPBattlefieldState::Clear();
    PvPBattlefieldState::SetInBattlefield(true);

    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 32997, 0));
    EXPECT_EQ(banner->GetLine(0), "");  // not the own player
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32997, 0));
    EXPECT_TRUE(local->skillSlots.HasAffect(32997));
    EXPECT_EQ(banner->GetLine(0), "gained Haste!");
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32998, 0, 60000, 0, 4));
    EXPECT_TRUE(local->skillSlots.HasAffect(32998));
    EXPECT_EQ(banner->GetLine(0), "Ward rises to 5");
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32999, 0));
    EXPECT_TRUE(local->skillSlots.HasAffect(32999));
    EXPECT_EQ(banner->GetLine(0), "Ward rises to 5");
    PvPBattlefieldState::Clear();
}

TEST_F(SkillMessages, EraseForgetsLearnedSkillsButKeepsAffects) {
    local->skillSlots.OnLearnResult(0, 700, 2, 0, 0);
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 5000, 0));
    kit::LeBytes refused;
    refused.U8(3).U8(1).Zeros(176).U16(33).Zeros(2);
    Dispatch(kSkillEraseOpcode, kit::BodyOf(refused));
    EXPECT_NE(local->skillSlots.GetSkill(700), nullptr);
    kit::LeBytes erase;
    erase.U8(0).U8(1).Zeros(176).U16(33).Zeros(2);
    EXPECT_EQ(Dispatch(kSkillEraseOpcode, kit::BodyOf(erase)), 0);
    EXPECT_EQ(local->skillSlots.GetSkill(700), nullptr);
    EXPECT_TRUE(local->skillSlots.HasAffect(5000));
    EXPECT_EQ(local->GetStatus()->skillPoints, 33);
}

TEST_F(SkillMessages, WindowStepsFollowTheAnswersAndNotices) {
    auto* warp = new CUIPortalWarp(&ui);
    auto* guildPage = new CGuildWindowMgr3(&ui);
    auto* erase = new CUIEraseAbility(&ui);
    // The theft reel's six images.
    kit::UiLayoutFile reel;
    for (int i = 0; i < CUIRobber::kLayoutControls; ++i) reel.controls.push_back(kit::LayoutControl(1, 0, 0, 60, 40));
    root.WriteFile("bitmaps/interface4/ui/08_uieffect.ui", reel.Bytes());
    auto* robber = new CUIRobber(&ui);
    auto* icons = new CSkillIcon_Direct(&ui);
    for (CUIBase* w : std::initializer_list<CUIBase*>{warp, guildPage, erase, robber, icons}) ui.AddWindow(w);

    // The warp skill's answer frees the portal-warp window; another skill's does not.
    warp->pending = true;
    Dispatch(kSkillUseOpcode, kit::BodyOf(kit::LeBytes().U32(0).U16(700).U8(0)));
    EXPECT_TRUE(warp->pending);
    Dispatch(kSkillUseOpcode, kit::BodyOf(kit::LeBytes().U32(5).U16(4115).U8(0)));
    EXPECT_FALSE(warp->pending);

    // The guild list keeps guild kinds only (the skill page refreshes from the guild model).
    kit::LeBytes list;
    list.U16(36900).U8(2).U16(700).U8(1).U16(36901).U8(1).Zeros(300 - 9);
    Dispatch(kSkillGuildListOpcode, kit::BodyOf(list));
    EXPECT_EQ(guild.GetGuildSkills(), (std::map<uint16_t, uint8_t>{{36900, 2}, {36901, 1}}));
    Dispatch(kSkillGuildPointsOpcode, kit::BodyOf(kit::LeBytes().U32(0).U32(0).U32(17)));
    EXPECT_EQ(guild.GetGuildSkillPoints(), 17);

    // The erase window applies an accepted erase answer; a refused one changes nothing.
    local->GetStatus()->skillPoints = 4;
    Dispatch(kSkillEraseOpcode, kit::BodyOf(kit::LeBytes().U8(3).U8(1).Zeros(176).U16(33).Zeros(2)));
    EXPECT_EQ(local->GetStatus()->skillPoints, 4);
    Dispatch(kSkillEraseOpcode, kit::BodyOf(kit::LeBytes().U8(0).U8(1).Zeros(176).U16(33).Zeros(2)));
    EXPECT_EQ(local->GetStatus()->skillPoints, 33);
    EXPECT_EQ(erase->GetMode(), 0);

    // The robber mark goes through the robber window with its switch on.
    Dispatch(kSkillAffectOpcode, AffectBody(6, monster->key, 32986, 0));
    EXPECT_NE(monster->nextState.code, 0x120016u);
    Dispatch(kSkillAffectOpcode, AffectBody(7, monster->key, 32986, 0));
    Switch(184, true);
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 32986, 0));
    EXPECT_TRUE(ui.IsWindowOpen(CUIRobber::kWindowId));
    EXPECT_EQ(local->nextState.code, 0x120016u);
    // The skill's end for the own player finishes the reel as a failure and closes it.
    robber->hasStealResult = 1;
    Dispatch(kSkillAffectOpcode, AffectBody(7, local->key, 32986, 1));
    EXPECT_EQ(local->nextState.code, 0x60006u);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIRobber::kWindowId));
    EXPECT_EQ(robber->hasStealResult, 0);
    EXPECT_FALSE(local->skillSlots.HasAffect(32986));

    // Outside an instance dungeon a monster's skill on the player shows no icon.
    Switch(235, true);
    Dispatch(kSkillCastOpcode, CastBody(monster->key, 700, 4, 0, {monster->key, monster->key, local->key}));
    EXPECT_TRUE(icons->GetQueue().empty());
    EXPECT_FALSE(ui.IsWindowOpen(CSkillIcon_Direct::kWindowId));
    CNetCommandManager::GetInstance()->FlushCommands(monster);
    // A toggle skill never enters the queue; an unknown one does.
    icons->AddSkill(9, 1, 701);
    icons->AddSkill(9, 0, 700);
    icons->AddSkill(9, 1, 4444);
    ASSERT_EQ(icons->GetQueue().size(), 1u);
    EXPECT_EQ(icons->GetQueue()[0].skillId, 4444);
}

// An entity's skill action (0x1301) of an ordinary monster on the local player, in the instance
// dungeon on tile (6, 5), queues the skill's large icon; a monster of another grade queues nothing.
TEST_F(SkillMessages, AMonstersSkillActionOnThePlayerQueuesItsLargeIcon) {
    auto* icons = new CSkillIcon_Direct(&ui);
    ui.AddWindow(icons);
    Switch(235, true);
    world.AddMonsterTemplate(0x40002, 100);
    auto& strong = world.AddMonsterTemplate(0x40003, 100);
    ASSERT_NE(dynamic_cast<CMonsterScript*>(&strong), nullptr);
    dynamic_cast<CMonsterScript&>(strong).Grade = 2;
    auto* ordinary = static_cast<NetEntityClass2*>(kit::EntityBuilder(4, 2, 11).At(60, 0, 0).Insert(world.Scene()));
    auto* boss = static_cast<NetEntityClass2*>(kit::EntityBuilder(4, 3, 12).At(70, 0, 0).Insert(world.Scene()));
    GameDocFrameClass frame(DOCFRAME_GAME);
    frame.CreateIndunLogic(2);
    world.Scene().SetEntityPosition(local, kit::CellCentre(6, 3), 0.0f, kit::CellCentre(5, 3));
    // Actor, kind 4, skill 700, level, two words, one target: the player.
    auto action = [&](uint32_t casterType, uint32_t casterId) {
        kit::LeBytes b(368);
        b.At(0).U32(casterType).U32(casterId).U8(4).U16(700).U8(1).U32(0).U8(0).U8(1);
        b.I32(0).U32(local->key.type).U32(local->key.id).U32(256).I32(5).I32(3).I32(10).I32(7).U16(1).U8(0);
        return kit::BodyOf(b);
    };
    EXPECT_TRUE(CSkillIcon_Direct::IsEligibleCaster(0x40002));
    EXPECT_FALSE(CSkillIcon_Direct::IsEligibleCaster(0x40003));
    ASSERT_EQ(Dispatch(kNetCommandOpcode, action(0x40003, 12)), 0);
    EXPECT_TRUE(icons->GetQueue().empty());
    EXPECT_FALSE(ui.IsWindowOpen(CSkillIcon_Direct::kWindowId));
    ASSERT_EQ(Dispatch(kNetCommandOpcode, action(0x40002, 11)), 0);
    // Queued, which opens the window (this fixture has no large icon, so the opening's first step
    // drops the entry after its one try).
    EXPECT_TRUE(ui.IsWindowOpen(CSkillIcon_Direct::kWindowId));
    CNetCommandManager::GetInstance()->FlushCommands(ordinary);
    CNetCommandManager::GetInstance()->FlushCommands(boss);
}

TEST_F(SkillMessages, PartyWarpAskNamesTheMemberAndTheRegion) {
    CUIMsgBoxMgr boxes;
    auto ask = [](uint8_t result, uint32_t member) {
        return kit::BodyOf(kit::LeBytes().U8(result).U32(uint32_t(-1200)).U32(40).U32(3300).U32(member));
    };
    kit::JoinParty(*local->GetParty(), 77, 0x30101, "Ara");
    kit::JoinParty(*local->GetParty(), 78, 0x30102);
    // Without the party-matching window nothing asks.
    Dispatch(kSkillPartyWarpAskOpcode, ask(0, 77));
    EXPECT_EQ(boxes.FindBoxByKind(84), nullptr);
    ui.AddWindow(new CUIPartyMatchingMgr(&ui));
    Dispatch(kSkillPartyWarpAskOpcode, ask(1, 77));
    Dispatch(kSkillPartyWarpAskOpcode, ask(0, 78));  // a member without a name
    Dispatch(kSkillPartyWarpAskOpcode, ask(0, 99));  // nobody of the party
    EXPECT_EQ(boxes.FindBoxByKind(84), nullptr);
    EXPECT_EQ(Dispatch(kSkillPartyWarpAskOpcode, std::vector<uint8_t>(16, 0)), 1);

    Dispatch(kSkillPartyWarpAskOpcode, ask(0, 77));
    auto* box = dynamic_cast<CUISkillWarpByPartyMsgBox*>(boxes.FindBoxByKind(84));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOwnerValue1(), 0x30101);
    EXPECT_EQ(box->GetOwnerValue2(), 77);
    EXPECT_EQ(box->destination[0], -1200.0f);
    EXPECT_EQ(box->destination[2], 3300.0f);
    std::string shown;
    for (const MsgBoxLine& line : box->GetLines()) shown += line.text + "|";
    EXPECT_NE(shown.find("Unknown Region"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Ara"), std::string::npos) << shown;
}

TEST_F(SkillMessages, ReservedSkillGoesOutWhenItsSkillIsIdle) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    CSkillSlotManager& slots = local->skillSlots;
    slots.OnLearnResult(0, 700, 1, 0, 0);
    slots.OnLearnResult(0, 701, 1, 0, 0);
    SkillUseRequest bolt;
    bolt.kind = 700;
    bolt.targetType = monster->key.type;
    bolt.targetId = monster->key.id;
    bolt.flag = 1;
    // Only the local player uses a reserved skill.
    monster->skillSlots.ReserveSkill(bolt);
    EXPECT_FALSE(monster->UseReservedSkill());
    slots.ReserveSkill(bolt);
    slots.ReserveSkill(bolt);  // reserving again replaces
    ASSERT_EQ(slots.useQueue.size(), 1u);
    EXPECT_TRUE(local->UseReservedSkill());
    EXPECT_TRUE(slots.useQueue.empty());
    EXPECT_EQ(slots.pendingRequest, slots.GetSkill(700));
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillUseOpcode);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(700).U32(monster->key.id).U8(1).Zeros(12)));

    // While the answer is outstanding the next one waits; an unanswered request lets go after 4 s.
    slots.ReserveSkill(bolt);
    EXPECT_FALSE(local->UseReservedSkill());
    clock.AdvanceMs(4100);
    slots.Update();
    EXPECT_EQ(slots.pendingRequest, nullptr);
    EXPECT_TRUE(slots.useQueue.empty());

    // A toggle goes out on the player itself and leaves nothing pending; a busy skill is dropped.
    SkillUseRequest toggle;
    toggle.kind = 701;
    slots.ReserveSkill(toggle);
    EXPECT_TRUE(local->UseReservedSkill());
    EXPECT_EQ(slots.pendingRequest, nullptr);
    frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(701).U32(local->key.id).U8(0).Zeros(12)));
    slots.GetSkill(700)->state = kSkillCooling;
    slots.ReserveSkill(bolt);
    EXPECT_FALSE(local->UseReservedSkill());
    EXPECT_TRUE(slots.useQueue.empty());
    // Death forgets what was reserved.
    slots.GetSkill(700)->state = kSkillIdle;
    slots.ReserveSkill(bolt);
    local->ClearOnDeath();
    EXPECT_FALSE(slots.HasReservedSkill());
}

// A skill icon's use (quick slots and hot keys use the icon) goes through the request: toggles go out
// at once, entity-target skills wait in the queue for the entity update, refusals say why.
TEST_F(SkillMessages, SkillIconUseRequestsTheSkill) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    kit::SkillTableWriter w;
    w.Skill(701, 3).Skill(710, 8, "Strike").Number(710, "Target", 2).Skill(711, 16, "Mend").Number(711, "Target", 1);
    w.Skill(712, 16).Number(712, "Target", 2);
    ASSERT_TRUE(w.Load(root));
    texts.Texts().AddTextRecord(1626, "no target", "", "", 0.0f);
    CSkillSlotManager& slots = local->skillSlots;
    for (uint16_t kind : {701, 710, 711}) slots.OnLearnResult(0, kind, 1, 0, 0);
    TargetSelectClass* targets = local->GetTargetSelect();
    ASSERT_NE(targets, nullptr);

    // A toggle is sent on the spot.
    EXPECT_TRUE(slots.RequestUseSkill(701));
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(701).U32(local->key.id).U8(0).Zeros(12)));
    // Within the second after a request every use is refused.
    EXPECT_FALSE(slots.RequestUseSkill(710));
    clock.AdvanceMs(1100);
    slots.Update();

    // A harmful skill without a selection is refused; unlearned ones are too.
    EXPECT_FALSE(slots.RequestUseSkill(710));
    EXPECT_EQ(Lines().back(), "no target");
    EXPECT_FALSE(slots.RequestUseSkill(712));
    // A helpful one (a target that may be oneself) takes the player itself.
    EXPECT_TRUE(slots.RequestUseSkill(711));
    EXPECT_EQ(targets->GetTargetId(), local->key);
    ASSERT_NE(slots.GetQueuedRequest(), nullptr);
    EXPECT_EQ(slots.GetQueuedRequest()->targetId, local->key.id);

    // With the monster selected the attack skill replaces the waiting request and goes out from
    // the entity's update.
    targets->SelectTarget(monster);
    EXPECT_TRUE(slots.RequestUseSkill(710));
    ASSERT_EQ(slots.useQueue.size(), 1u);
    EXPECT_EQ(slots.GetQueuedKind(), 710);
    EXPECT_TRUE(local->UseReservedSkill());
    frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(710).U32(monster->key.id).U8(0).Zeros(12)));
    // While that request waits for its answer nothing more is asked.
    clock.AdvanceMs(1100);
    slots.Update();
    EXPECT_FALSE(slots.RequestUseSkill(711));
    EXPECT_TRUE(slots.useQueue.empty());
    ClearSkillTables();
}

TEST_F(SkillMessages, ATransformationEndingWhileGatheringEndsTheGatheringOnce) {
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    auto* state = new CUISkillStateMgr(&ui, 0, 0, 64, 64);
    ui.AddWindow(state);
    state->AddTimedGauge(1, 5.0f);
    Dispatch(kSkillAffectOpcode, AffectBody(6, local->key, 16406, 0));
    // Not gathering: the end changes nothing of the gathering.
    local->gatheringPhase = 2;
    Dispatch(kSkillAffectOpcode, AffectBody(7, local->key, 16406, 0));
    EXPECT_EQ(local->gatheringPhase, 2);
    EXPECT_NE(state->GetTimedGauge(1), nullptr);

    local->gatheringPhase = 3;
    Dispatch(kSkillAffectOpcode, AffectBody(7, local->key, 16406, 0));
    EXPECT_EQ(local->gatheringPhase, 6);
    EXPECT_EQ(state->GetTimedGauge(1), nullptr);
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2303u);
}

}  // namespace
