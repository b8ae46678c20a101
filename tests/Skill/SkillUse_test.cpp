// The local player's skill use against a game-server double: the requests that go out and their
// bytes, the casts and cooldowns the server's notices drive, the use checks and the weapon
// requirements, learning and the guild-skill rules, and the explain texts of the info box.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NetCommandManager.h"
#include "utility/ServiceTagOptions.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SkillMessages.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Skill/SkillTree.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/DataTableSchemas.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/SkillTableSchemas.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlayerType = 0x30100, kMonsterType = 0x40001;
constexpr uint16_t kBolt = 700, kAura = 701, kCooling = 710, kCast = 711, kLong = 712;

SkillCastRecord Cast(const EntityKey& caster, uint16_t kind, uint8_t phase, const EntityKey& target = EntityKey()) {
    SkillCastRecord cast;
    cast.caster = caster;
    cast.castSkillId = kind;
    cast.castType = phase;
    cast.primaryTarget = target;
    return cast;
}

class SkillUse : public ::testing::Test {
protected:
    void SetUp() override {
        w.Skill(kBolt, 8, "Bolt").Number(kBolt, "Target", 2);
        w.Skill(kAura, 3, "Aura").Number(kAura, "Target", 0);
        w.Skill(kCooling, 8, "Slow").Level(kCooling, 0, {.cooling = 10000});
        w.Skill(711, 8, "Smite").Level(711, 0, {.castingTime = 2000});
        w.Skill(kLong, 16, "Storm").Level(kLong, 0, {.castingTime = 1500});
        w.Skill(1093, 3, "Stance A").Skill(1094, 3, "Stance B");
        w.Skill(16399, 16).Skill(264, 16, "Raise").Number(264, "Target", 2);
        w.Skill(2090, 3).Skill(131, 8).Skill(136, 8).Skill(2099, 8).Number(2099, "Target", 2);
        for (uint16_t kind = 36865; kind <= 36875; ++kind) w.Skill(kind, 16);
    }
    void Load() {
        ASSERT_TRUE(w.Load(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(kPlayerType);
        world.AddTemplate(kMonsterType);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        wolf = static_cast<NetEntityClass2*>(kit::EntityBuilder(4, 1, 9).Life(80).At(50, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        local->GetItemSlotManager()->SetOwner(local);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        ClearSkillTables();
        ClearSkillTrees();
    }
    CSkillSlotManager& Skills() { return local->GetSkillSlots(); }
    SkillSlotEntry* Learn(uint16_t kind, uint8_t level = 0) {
        Skills().OnLearnResult(0, kind, level, 0, 0);
        return Skills().GetSkill(kind);
    }
    // The chat lines posted since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const auto& history = chat.History();
        for (size_t i = seen; i < history.size(); ++i) out.push_back(history[i].text + "/" + std::to_string(history[i].type));
        seen = history.size();
        return out;
    }
    size_t seen = 0;
    std::vector<kit::GameServerDouble::Frame> Sent(size_t n) { return kit::TakeSentFrames(core, server, n); }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    // An item of the kind in the main inventory (or the equipment slot given).
    NuvorItem* Give(int itemKind, int inven, int slot, uint32_t id) {
        auto script = std::make_unique<CWeaponScript>();
        script->attributes.Set(IAT_ITEM_TYPE, itemKind);
        auto* item = new NuvorItem(NuvorID2(0x280000u + uint32_t(itemKind), id), script.get());
        scripts.push_back(std::move(script));
        EXPECT_TRUE(local->GetItemSlotManager()->SetItem(inven, slot, item, nullptr));
        return item;
    }

    kit::SkillTableWriter w;
    // Outlive the items of the player that use them.
    std::vector<std::unique_ptr<CWeaponScript>> scripts;
    kit::TempDataRoot root;
    kit::ScriptedClock clock;
    kit::ChatTexts texts{9003, 1637, 1636, 1628, 1622, 9021, 40100, 4342, 1905188, 1905190, 1905171, 6301, 8001, 8003,
                         8004, 8006, 8007, 8008, 8009, 8010, 8012, 8013, 9009, 9015, 40010, 9006, 9083, 9081};
    CChatWindows chat;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    GuildDataManager guild;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    CPlayer* local = nullptr;
    NetEntityClass2* wolf = nullptr;
};

// An attack skill waits in the queue and leaves on the next pump; a toggle goes at once, on and
// then off; a second use within a second is refused; a request the server never answers frees
// the player after 4 s and empties the queue.
TEST_F(SkillUse, RequestsLeaveByTypeAndTimeOut) {
    Load();
    SkillSlotEntry* bolt = Learn(kBolt);
    Learn(kAura);
    local->GetTargetSelect()->SetTargetId(wolf->key);
    ASSERT_TRUE(Skills().RequestUseSkill(kBolt));
    EXPECT_EQ(Skills().GetQueuedKind(), kBolt);
    core.FlushSend();
    EXPECT_FALSE(server.WaitForFrames(1, 200));
    ASSERT_TRUE(Skills().PumpUseQueue());
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillUseOpcode);
    const std::vector<uint8_t> attack = {1, 0xBC, 0x02, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(frames[0].body, attack);
    EXPECT_EQ(Skills().pendingRequest, bolt);
    EXPECT_EQ(local->GetTargetSelect()->GetAttackTargetId(), wolf->key);

    // Unanswered: 4 s on, the request and what waited behind it are gone.
    Skills().ReserveSkill(SkillUseRequest{kAura});
    clock.AdvanceMs(4000);
    Skills().Update();
    EXPECT_EQ(Skills().pendingRequest, bolt);
    clock.AdvanceMs(10);
    Skills().Update();
    EXPECT_EQ(Skills().pendingRequest, nullptr);
    EXPECT_EQ(Skills().GetQueuedKind(), -1);

    // The toggle: switched on at once, a second press within a second refused with -93.
    ASSERT_TRUE(Skills().RequestUseSkill(kAura));
    EXPECT_FALSE(Skills().RequestUseSkill(kAura));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T9003/10"});
    clock.AdvanceMs(1100);
    Skills().Update();
    Skills().BeginSkillCast(Cast(local->key, kAura, SkillCastRecord::kActiveStart), true);
    ASSERT_TRUE(Skills().IsSkillActive(kAura));
    ASSERT_TRUE(Skills().RequestUseSkill(kAura));  // now it switches off
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(kAura).U32(1).U8(0).Zeros(12)));
    EXPECT_EQ(frames[1].body, kit::BodyOf(kit::LeBytes().U8(0).U16(kAura).U32(1).U8(0).Zeros(12)));
}

// The cooldown clock: the watchdog frees a cooldown the server never ends 5 s past its local end,
// shortened by the reduction, one entry per frame.
TEST_F(SkillUse, CooldownsAndTheWatchdog) {
    w.Skill(720, 8).Level(720, 0, {.cooling = 10000});
    Load();
    struct Case {
        int reduction;
        uint64_t releasedAfterMs;
    };
    for (const Case c : {Case{50, 10000}, Case{100, 5000}, Case{0, 15000}}) {
        SkillSlotEntry* entry = Learn(kCooling);
        Skills().BeginSkillCast(Cast(local->key, kCooling, SkillCastRecord::kActiveStart), false);
        ASSERT_EQ(entry->state, kSkillCooling);
        entry->cooldownReduction = c.reduction;
        clock.AdvanceMs(c.releasedAfterMs - 1);
        EXPECT_FALSE(Skills().CooldownWatchdog()) << c.reduction;
        clock.AdvanceMs(3);
        EXPECT_TRUE(Skills().CooldownWatchdog()) << c.reduction;
        EXPECT_EQ(entry->state, kSkillIdle);
    }
    // Two due entries go on two frames.
    Learn(720);
    Skills().BeginSkillCast(Cast(local->key, kCooling, SkillCastRecord::kActiveStart), false);
    Skills().BeginSkillCast(Cast(local->key, 720, SkillCastRecord::kActiveStart), false);
    clock.AdvanceMs(16000);
    EXPECT_TRUE(Skills().CooldownWatchdog());
    EXPECT_EQ(int(Skills().GetSkill(kCooling)->state == kSkillCooling) + int(Skills().GetSkill(720)->state == kSkillCooling), 1);
    EXPECT_TRUE(Skills().CooldownWatchdog());
    EXPECT_FALSE(Skills().CooldownWatchdog());

    // A stance that starts casting takes the other learned stance with it.
    Learn(1093);
    SkillSlotEntry* other = Learn(1094);
    Skills().StartSkillCast(Cast(local->key, 1093, SkillCastRecord::kCastStart));
    EXPECT_EQ(other->state, kSkillCasting);

    // The login's list: a cooling skill with 3,000 ms left shows 3 s left.
    Switch(102, true);
    const std::string record = kit::LeBytes().U16(kCooling).U8(0).U8(1).U8(kSkillCooling).U32(3000).U8(0).U32(0).Zeros(2).Str();
    Skills().RevokeSkill(kCooling);
    Skills().AddLearnedSkillRecord(reinterpret_cast<const uint8_t*>(record.data()));
    const SkillSlotEntry* listed = Skills().GetSkill(kCooling);
    ASSERT_NE(listed, nullptr);
    const double left = listed->GetCooldownTime() * 0.001 - (FrameClockNow() - listed->stateTime);
    EXPECT_NEAR(left, 3.0, 0.01);
    EXPECT_TRUE(Skills().requestInFlight);
}

// The cancel of a long cast: a 1,500 ms cast never has more than a second left in whole seconds;
// a 3,000 ms one has until a second is left.
TEST_F(SkillUse, CastCancelNeedsALongCast) {
    w.Skill(713, 16).Level(713, 0, {.castingTime = 3000});
    Load();
    Learn(kLong);
    Learn(713);
    local->currentState = StateId(0xE0001);
    local->lastActionTime = FrameClockNow();  // the cast state began now
    Skills().StartSkillCast(Cast(local->key, kLong, SkillCastRecord::kCastStart));
    EXPECT_FALSE(Skills().RequestCastCancel());
    Skills().StartSkillCast(Cast(local->key, 713, SkillCastRecord::kCastStart));
    clock.AdvanceMs(900);
    EXPECT_TRUE(Skills().RequestCastCancel());  // 3 whole seconds less 0.9 s
    clock.AdvanceMs(1200);
    EXPECT_FALSE(Skills().RequestCastCancel());  // less than a second more
    local->currentState = StateId(0x60006);
    EXPECT_FALSE(Skills().RequestCastCancel());
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillCastStopOpcode);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U16(713)));
}

// The use checks and the weapon requirements as one table of cases.
TEST_F(SkillUse, ChecksRefuseWithTheirMessages) {
    Load();
    SkillSlotEntry* smite = Learn(kCast);
    SkillSlotEntry* bolt = Learn(kBolt);
    // -92: a cast-time attack while another skill casts; without cast time it passes.
    bolt->SetState(kSkillCasting, 0);
    Skills().AddActiveSkill(bolt);
    EXPECT_EQ(Skills().CheckUseSkill(smite, 0), -92);
    SkillSlotEntry* plain = Learn(kCooling);
    EXPECT_EQ(Skills().CheckUseSkill(plain, 0), 0);

    // 16399 passes an action lock of 174 and is refused with 1637 under 295.
    SkillSlotEntry* escape = Learn(16399);
    Skills().AddAffect(kit::MakeAffect(174));
    EXPECT_TRUE(Skills().CheckUseConditions(escape, nullptr));
    EXPECT_FALSE(Skills().CheckUseConditions(plain, nullptr));
    Skills().RemoveAffectRecord(174, 0, 0);
    Skills().AddAffect(kit::MakeAffect(295));
    EXPECT_FALSE(Skills().CheckUseConditions(escape, nullptr));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1636/12", "T1637/12"}));
    Skills().RemoveAffectRecord(295, 0, 0);

    // A resurrection on a living player: -98; an attack on a dead monster: -97.
    auto* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).At(30, 0, 0).Insert(world.Scene()));
    EXPECT_FALSE(Skills().CheckTarget(Learn(264), other));
    wolf->currentState = StateId(0x80002);
    EXPECT_FALSE(Skills().CheckTarget(plain, wolf));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T9006/10", "T40010/10"}));
    wolf->currentState = StateId(0x60006);

    // Range 500 with radii 50 and 50: 600 apart passes, 601 refuses.
    w.Skill(730, 8).Number(730, "Range", 500);
    ClearSkillTables();
    ASSERT_TRUE(w.Load(root));
    SkillSlotEntry* ranged = Learn(730);
    wolf->position = Vector3(600, 0, 0);
    EXPECT_TRUE(Skills().CheckRange(ranged, wolf));
    wolf->position = Vector3(601, 0, 0);
    EXPECT_FALSE(Skills().CheckRange(ranged, wolf));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T40100/12"});

    // The carried item of 2090 is busy: 20 before 18.
    NuvorItem* carried = Give(166, 1, 0, 501);
    carried->inUse = true;
    EXPECT_FALSE(Skills().CheckWeaponRequirement(2090));
    carried->inUse = false;
    EXPECT_TRUE(Skills().CheckWeaponRequirement(2090));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T9083/10"});

    // 131 needs an off-hand item, of kind 18 only with switch 59; 136 refuses weapon kind 1.
    Switch(59, false);
    EXPECT_FALSE(Skills().CheckWeaponRequirement(131));
    Give(5, 0, 6, 502);
    EXPECT_TRUE(Skills().CheckWeaponRequirement(131));
    Switch(59, true);
    EXPECT_FALSE(Skills().CheckWeaponRequirement(131));
    Give(1, 0, 5, 503);
    EXPECT_FALSE(Skills().CheckWeaponRequirement(136));
    EXPECT_TRUE(Skills().CheckWeaponRequirement(4000));  // unlisted
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T9009/10", "T9009/10", "T9015/10"}));
}

// A ground skill is only queued for aiming while the player may use skills: a seal refuses it at
// once with its text, and without the seal it waits for its point.
TEST_F(SkillUse, ASealedPlayerDoesNotAimAGroundSkill) {
    w.Skill(740, 16, "Quake").Number(740, "Target", 5);
    Load();
    Learn(740);
    Skills().AddAffect(kit::MakeAffect(582));
    EXPECT_FALSE(Skills().RequestUseSkill(740));
    EXPECT_EQ(Skills().GetQueuedKind(), -1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T9021/10"});
    Skills().RemoveAffectRecord(582, 0, 0);
    ASSERT_TRUE(Skills().RequestUseSkill(740));
    EXPECT_TRUE(Skills().IsQueuedGroundSkill());
}

// A harmful skill on another player needs both at the level of player combat where they stand (30
// for this service): the caster's own level is named first, then the target's.
TEST_F(SkillUse, PlayerCombatNeedsBothAtThePlayerCombatLevel) {
    Load();
    SkillSlotEntry* bolt = Learn(kBolt);
    auto* other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).At(30, 0, 0).Insert(world.Scene()));
    ASSERT_NE(local->GetStatus(), nullptr);
    ASSERT_NE(other->GetStatus(), nullptr);
    local->GetStatus()->level = 29;
    other->GetStatus()->level = 40;
    EXPECT_FALSE(Skills().CheckPlayerTarget(bolt, other));
    local->GetStatus()->level = 30;
    other->GetStatus()->level = 29;
    EXPECT_FALSE(Skills().CheckPlayerTarget(bolt, other));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"30T1628/10", "30T1622/10"}));
    other->GetStatus()->level = 30;
    Skills().CheckPlayerTarget(bolt, other);
    for (const std::string& line : Lines()) EXPECT_EQ(line.find("T16"), std::string::npos) << line;

    // A player of mode byte 11 to 13 takes no skill at all, before any other rule (-97's text).
    other->GetStatus()->level = 29;
    for (const int mode : {11, 12, 13}) {
        other->authorityLevel = uint8_t(mode);
        EXPECT_FALSE(Skills().CheckPlayerTarget(bolt, other)) << mode;
        EXPECT_EQ(Lines(), std::vector<std::string>{"T40010/10"}) << mode;
    }
    other->authorityLevel = 14;
    Skills().CheckPlayerTarget(bolt, other);
    EXPECT_EQ(Lines(), std::vector<std::string>{"30T1622/10"});
}

// The bodies of 0x160A and 0x160B as the byte tables lay them out.
TEST_F(SkillUse, SpecialAndAreaBodies) {
    Load();
    SkillSlotEntry* arrows = Learn(2099);
    Give(164, 1, 3, 0x0A0B0C0D);
    SkillUseRequest request;
    request.kind = 2099;
    request.targetId = 9;
    request.flag = 1;
    EXPECT_TRUE(Skills().SendSpecialSkillRequest(arrows, request));
    EXPECT_FALSE(Skills().SendSpecialSkillRequest(Learn(kBolt), request));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillUseWithItemsOpcode);
    const std::string expected = kit::LeBytes(52)
                                     .At(0).U8(1).U16(2099).U32(9).U8(1)
                                     .At(20).U32(0x280000u + 164).U32(0x0A0B0C0D).U8(1).U8(3)
                                     .At(50).U8(1).U8(0).Str();
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>(expected.begin(), expected.end()));

    // The area order: 11 bytes, flag 0 without a target; only sent inside the occupation war area.
    EXPECT_EQ(SendSkillUseEx(36935, 0, 0, 0), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillUseExOpcode);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U16(36935).U32(0).U32(0).U8(0)));
    EXPECT_FALSE(Skills().RequestGuildAreaSkill(36935, 0, 0));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1905171/10"});
}

// Learning by the class trees and the guild-skill count.
TEST_F(SkillUse, LearningFollowsTheTrees) {
    // Class 7 is a tier-3 class (type word 0x0F: idx 4 + 3); its tier-1 tree is 5.
    constexpr uint32_t kTier3 = 0x3000F;
    w.Skill(800, 16).Level(800, 0, {.learnLevel = 10});
    w.TreeRecord(5, 800, 0).TreeRecord(7, 801, 0);
    w.Skill(810, 16).Skill(811, 16).Skill(812, 16);
    w.TreeRecord(7, 810, 0, 1, 5).TreeRecord(7, 811, 810, 2).TreeRecord(7, 812, 810, 2);
    Load();
    int classes[2];
    ASSERT_EQ(CSkillSlotManager::ClassWalk(kTier3, classes), 2);
    EXPECT_EQ(classes[0], 7);
    EXPECT_EQ(classes[1], 5);
    EXPECT_EQ(CSkillSlotManager::ClassWalk(0x30004, classes), 0);  // tier 0 learns nothing
    EXPECT_TRUE(Skills().CanLearnLevel(kTier3, 800, 0, 10));   // from the tier-1 tree
    EXPECT_FALSE(Skills().CanLearnLevel(kTier3, 800, 0, 9));   // below the learn level
    EXPECT_FALSE(Skills().CanLearnLevel(kTier3, 800, 1, 99));  // level 1 does not exist

    // Required point 5: children worth 2 and 2 refuse, 3 and 2 allow.
    Learn(811);
    Learn(812);
    EXPECT_FALSE(Skills().TreeAllowsLearning(7, 810));
    kit::SkillTableWriter trees;
    trees.TreeRecord(7, 810, 0, 1, 5).TreeRecord(7, 811, 810, 3).TreeRecord(7, 812, 810, 2);
    trees.WriteTo(root);
    ASSERT_TRUE(LoadSkillTrees(root.Path() + "/skilltree.bin"));
    EXPECT_TRUE(Skills().TreeAllowsLearning(7, 810));
    // A required point without any child list can never be met.
    kit::SkillTableWriter lone;
    lone.TreeRecord(7, 820, 0, 1, 5);
    lone.WriteTo(root);
    ASSERT_TRUE(LoadSkillTrees(root.Path() + "/skilltree.bin"));
    EXPECT_FALSE(Skills().TreeAllowsLearning(7, 820));

    // Lowering: level 3 goes down without a tree test, level 5 shows 4342.
    const uint32_t filedType = local->key.type;
    local->key.type = kTier3;
    Learn(kBolt, 3);
    EXPECT_TRUE(Skills().CanLowerSkill(kBolt));
    Learn(kBolt, 5);
    EXPECT_FALSE(Skills().CanLowerSkill(kBolt));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T4342/12"});
    local->key.type = filedType;  // the scene files it under its own key

    // The ninth guild skill that counts is refused; the eighth passes this step.
    for (uint16_t kind = 36865; kind <= 36869; ++kind) Learn(kind);
    for (uint16_t kind = 36872; kind <= 36874; ++kind) Learn(kind);
    EXPECT_FALSE(Skills().CheckGuildSkillCount(36874));  // seven others
    EXPECT_TRUE(Skills().CheckGuildSkillCount(36875));   // eight others
    EXPECT_FALSE(Skills().CheckGuildSkillCount(36870));  // a free kind
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1905188/10"});
}

// The learn answer and its time-out: an unanswered request stops blocking after 10 s; a late
// answer still applies; a success naming no skill changes nothing.
TEST_F(SkillUse, LearnAnswersAndTheirTimeOut) {
    Load();
    local->GetStatus()->skillPoints = 3;
    local->GetStatus()->level = 50;
    Skills().learnRequestPending = true;
    Skills().learnRequestTime = FrameClockNow();
    clock.AdvanceMs(10000);
    Skills().Update();
    EXPECT_TRUE(Skills().learnRequestPending);
    clock.AdvanceMs(10);
    Skills().Update();
    EXPECT_FALSE(Skills().learnRequestPending);
    CProtocol* answer = core.FindProtocol(kSkillLearnOpcode);
    ASSERT_TRUE(answer && answer->unpack);
    auto dispatch = [&](const std::vector<uint8_t>& body) {
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        return answer->unpack(&data);
    };
    dispatch(kit::BodyOf(kit::LeBytes().U32(0).U16(kBolt).U8(2).U8(0).U16(2)));
    ASSERT_NE(Skills().GetSkill(kBolt), nullptr);
    EXPECT_EQ(Skills().GetSkill(kBolt)->level, 2);
    EXPECT_EQ(local->GetStatus()->skillPoints, 2);
    dispatch(kit::BodyOf(kit::LeBytes().U32(0).U16(kBolt).U8(9).U8(0).U16(1)));   // level out of range
    dispatch(kit::BodyOf(kit::LeBytes().U32(0).U16(0).U8(1).U8(0).U16(1)));       // no kind
    dispatch(kit::BodyOf(kit::LeBytes().U32(0).U16(4444).U8(1).U8(0).U16(1)));    // no such skill
    EXPECT_EQ(Skills().GetSkill(kBolt)->level, 2);
    EXPECT_EQ(Skills().GetSkill(0), nullptr);
    EXPECT_EQ(Skills().GetSkill(4444), nullptr);
    EXPECT_EQ(local->GetStatus()->skillPoints, 2);
}

// The guild-skill use cost: the discount column of levels 2-10 as a percentage, in 64 bits.
TEST_F(SkillUse, GuildSkillCostTakesTheDiscount) {
    Load();
    kit::RecordFileBuilder rows(SkillInfoGuildTableLayout());
    auto& row = rows.Add().Set("Skill Kind", 36871).Set("Casting Cost", int64_t(5000000000));
    const int discounts[] = {10, 20, 30, 40, 50, 60, 70, 80, 100};
    for (int level = 2; level <= 10; ++level)
        row.Set("CCostDiscntRank" + std::to_string(level), discounts[level - 2]);
    rows.WriteTo(root, "data/SkillInfoGuild.bin");
    CGuildSkillInfoTable table;
    ASSERT_EQ(table.Load((root.Path() + "/data").c_str()), 1);
    EXPECT_EQ(CSkillSlotManager::GuildSkillUseCost(36871, 1), 5000000000);
    EXPECT_EQ(CSkillSlotManager::GuildSkillUseCost(36871, 2), 4500000000);
    EXPECT_EQ(CSkillSlotManager::GuildSkillUseCost(36871, 9), 1000000000);
    EXPECT_EQ(CSkillSlotManager::GuildSkillUseCost(36871, 10), 0);
    EXPECT_EQ(CSkillSlotManager::GuildSkillUseCost(36871, 11), 5000000000);
}

// The explain lines as the info box holds them.
TEST_F(SkillUse, ExplainLines) {
    w.Skill(740, 16, "Ward").Number(740, "Range", 1500).Level(740, 0, {.duration = 30000});
    w.Level(740, 4, {.learnLevel = 40}).Level(740, 5, {.learnLevel = 50});
    w.Skill(741, 128, "Calm");
    Load();
    CUIInfoBox* box = new CUIInfoBox(&ui, 0, 0, 200, 100);
    ui.AddWindow(box);
    auto lines = [box] {
        std::vector<std::string> out;
        for (const auto& line : box->Lines()) out.push_back(line.text + "/" + std::to_string(line.colour));
        return out;
    };
    Skills().ShowSkillExplain(740, nullptr);
    ASSERT_GE(lines().size(), 3u);
    EXPECT_EQ(lines()[0], "Ward   1T6301/13");
    EXPECT_EQ(lines()[2], "T8006:30 T8012   T8008:15m/13");
    // Level 4 shows no next-level line.
    SkillSlotEntry* ward = Learn(740, 4);
    Skills().ShowSkillExplain(740, ward);
    for (const std::string& line : lines()) EXPECT_EQ(line.find("T8013"), std::string::npos) << line;
    // A passive affect shows no remaining time.
    Skills().ShowAffectExplain(kit::MakeAffect(741, 0, 0, 60000, 0, 128));
    EXPECT_EQ(lines(), std::vector<std::string>{"Lv1 Calm/13"});
    AffectSkillRecord running = kit::MakeAffect(740, 0, 0, 60000, 0, 16);
    running.SetTime(SkillTickNow());
    Skills().ShowAffectExplain(running);
    EXPECT_EQ(lines()[1], "T8009 : 60 T8012/13");

    EXPECT_EQ(CNetCommandManager::FormatThousands(999), "999");
    EXPECT_EQ(CNetCommandManager::FormatThousands(1000), "1,000");
    EXPECT_EQ(CNetCommandManager::FormatThousands(1234567), "1,234,567");
    EXPECT_EQ(CNetCommandManager::FormatThousands(-5000000000), "-5,000,000,000");
    EXPECT_EQ(CNetCommandManager::FormatThousands(INT64_MIN), "-9,223,372,036,854,775,808");
}

}  // namespace
