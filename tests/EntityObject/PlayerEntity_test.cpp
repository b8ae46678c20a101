// The player entity: its pooled objects, classes and ranks, hostility and shown names, the local
// player's attack permission and request, and the idle, fishing, death and dead states.
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/NuvorMessage.h"
#include "Guild/GuildDataManager.h"
#include "MiniGame/FishManager.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolData.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

namespace {

using kit::CellCentre;
using kit::RegionRoomCell;

// Entity kinds, held in the upper 16 bits of a type word with the sub type below: kind 4 with sub
// 7 gives the 0x40007 of the attack request, kind 3 with sub 0x4035 gives 0x34035.
constexpr uint32_t kOtherMonster = 4, kOtherPlayer = 3;

// Ground point at the centre of cell (cx, cz) of tile (tx, tz). At(4, 0, 10, 20) falls in the war
// room cell that SetUp writes, so an entity placed there stands in room 182.
Vector3 At(int tx, int tz, int cx, int cz) { return Vector3(CellCentre(tx, cx), 0.0f, CellCentre(tz, cz)); }

// The player tests share process-wide state besides these members: the local player pointer, the
// battlefield and the region manager. SetUp and TearDown reset it so that one test's setting does
// not decide the next test's result.
class PlayerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Tile (4,0): room 125 at cell (0,0), war room 182 at (10,20); tile (4,3): room 304 at (5,5).
        root.WriteFile("world/region/4-0.rdf",
                       kit::MakeRdfFile({{0, 0, RegionRoomCell(3, 125)}, {10, 20, RegionRoomCell(125, 182)}}));
        root.WriteFile("world/region/4-3.rdf", kit::MakeRdfFile({{5, 5, RegionRoomCell(3, 304)}}));
        // The manager is given the folder that holds the two files above, so they are written
        // before it is created.
        regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        // Content() registers its switches under this same service tag.
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        PvPBattlefieldState::SetInBattlefield(false);
        PvPBattlefieldState::SetPhase(PvPBattlefieldState::kFighting);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the global pointer is
        // dropped while the world still exists.
        g_pPlayerEntity = nullptr;
        PvPBattlefieldState::SetInBattlefield(false);
        DestroyRegionMgr();
    }
    // A test calls this again with the same number to flip a switch in the middle of its run.
    void Content(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1); }

    // Builds an entity of type word (kind << 16) + sub, puts it into the scene and casts it to the
    // class the test needs. A wrong class gives null and a failed check, but the test goes on,
    // since a fatal ASSERT cannot stand in a function that returns a value.
    template <class T = NetEntityClass2>
    T* Add(int kind, uint32_t sub, uint32_t id, Vector3 at = {}, uint32_t state = 0x60006) {
        auto* e = dynamic_cast<T*>(
            kit::EntityBuilder(kind, sub, id).At(at.x, at.y, at.z).State(state).Insert(world.Scene()));
        EXPECT_NE(e, nullptr);
        return e;
    }
    // Makes player id 1 and names it the local player. Players made by Add alone stay strangers,
    // which the attack check answers with code 15.
    CPlayer* Local(uint32_t sub = 0x100, Vector3 at = {}) {
        CPlayer* p = Add<CPlayer>(kOtherPlayer, sub, 1, at);
        g_pPlayerEntity = p;
        return p;
    }

    // Declared first and so destroyed last: the folder outlives the members below it.
    kit::TempDataRoot root;
    // Released by DestroyRegionMgr in TearDown, not through this pointer.
    CRegionMgr* regions = nullptr;
    CContentsManager contents;
    kit::EntityWorld world;
    NuvorSystemClass clock;
    GuildDataManager guilds;
};

TEST_F(PlayerWorld, PooledPlayersOwnTheirObjectsAndGiveTheSlotManagerBack) {
    CEntityFactory* factory = CEntityFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    // Taken straight from the pool and never inserted into a scene, so the test itself has to hand
    // it back with Free at the end.
    auto* player = static_cast<CPlayer*>(factory->PlayerPool().Alloc());
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetItemSlotManager(), nullptr);
    EXPECT_NE(player->GetParty(), nullptr);
    ASSERT_NE(player->GetPvP(), nullptr);
    EXPECT_NE(player->GetFishing(), nullptr);
    EXPECT_NE(player->GetWeaponTrail(0), nullptr);
    EXPECT_NE(player->GetWeaponTrail(1), nullptr);
    EXPECT_EQ(player->characterOptions, 0xF0u);
    EXPECT_EQ(player->deathNoticeTime, -1.0f);
    // The mall inventory only with content switch 77; asking again without it drops the old one.
    Content(77, true);
    player->CreateMallItemInventory();
    EXPECT_NE(player->GetMallItemInventory(), nullptr);
    Content(77, false);
    player->CreateMallItemInventory();
    EXPECT_EQ(player->GetMallItemInventory(), nullptr);
    player->CreateIndunInventory();
    player->DeleteIndunInventory();
    // The getter must give null after the delete, not the address of the deleted inventory.
    EXPECT_EQ(player->GetIndunInventory(), nullptr);
    factory->PlayerPool().Free(player);
}

TEST_F(PlayerWorld, ClassesRanksAndMarks) {
    EXPECT_EQ(CPlayer::GetRaceSexIndex(0x30181), 1);
    EXPECT_EQ(CPlayer::GetRaceSexIndex(0x30105), 2);
    EXPECT_EQ(CPlayer::GetRaceSexIndex(0x38001), 16);
    // Without a player kind and a race bit the function hands back the type word unchanged, so a
    // caller cannot take any result as a small index.
    EXPECT_EQ(CPlayer::GetRaceSexIndex(0x4A001), 0x4A001);
    EXPECT_EQ(CPlayer::GetRaceSexIndex(0x30001), 0x30001);  // no race bit
    EXPECT_TRUE(CPlayer::IsAdvancedClassType(0x34035));
    EXPECT_FALSE(CPlayer::IsAdvancedClassType(0x34036));
    // Siblings point at each other: 0x30102 and 0x30103 differ in the lowest bit alone. A class
    // without a sibling gives 0, and so does the same sub type under kind 4.
    EXPECT_EQ(CPlayer::GetSiblingClass(0x30102), 0x30103u);
    EXPECT_EQ(CPlayer::GetSiblingClass(0x30103), 0x30102u);
    EXPECT_EQ(CPlayer::GetSiblingClass(0x30101), 0u);
    EXPECT_EQ(CPlayer::GetSiblingClass(0x40102), 0u);

    CPlayer* p = Add<CPlayer>(kOtherPlayer, 0x0800, 5);
    EXPECT_EQ(p->GetRaceSide(), 2);
    p->SetSecondRank(4);
    // A rank out of range is refused, not clamped: after 11, 0 and -1 the earlier 4 still stands.
    for (int bad : {11, 0, -1}) {
        p->SetSecondRank(bad);
        EXPECT_EQ(p->secondRank, 4) << bad;
    }
    p->SetGuildGrade(0);
    EXPECT_EQ(p->guildLevel, 0);
    // A negative grade is not stored; the level stays at 0.
    p->SetGuildGrade(-3);
    EXPECT_EQ(p->guildLevel, 0);
    for (int i = 0; i < CPlayer::kAttackMarks; ++i) p->SetAttackMark(i);
    // The indexes just past either end. Clearing them must leave the ten real marks set, which the
    // loop below checks.
    p->ClearAttackMark(10);
    p->ClearAttackMark(-1);
    for (int i = 0; i < CPlayer::kAttackMarks; ++i) EXPECT_TRUE(p->GetAttackMark(i));
    p->ClearAttackMark(3);
    EXPECT_FALSE(p->GetAttackMark(3));
    // Restriction and hiding: another player is no longer shown.
    p->SetConditionFlags(0x80);
    EXPECT_EQ(p->shownFlag, 0);
    p->SetConditionFlags(0);
    EXPECT_EQ(p->shownFlag, 1);
    // The condition flags are 0 again here, so the authority level alone hides the player.
    p->SetAuthorityLevel(2);
    EXPECT_EQ(p->shownFlag, 0);

    // The local player is never hidden from itself: its actor turns translucent instead.
    CPlayer* local = Local(0x100);
    // The actor is put in by hand because the draw alpha is read from it.
    local->actor = std::make_unique<kit::LoadedActor>(local);
    // Each flag is tried alone and cleared again, so the return to 255 is proved before the next
    // one is set.
    for (uint32_t hiding : {0x20u, 0x40u, 0x80u}) {
        local->SetConditionFlags(hiding);
        EXPECT_EQ(local->actor->DrawAlpha(), CPlayer::kTranslucentAlpha) << hiding;
        EXPECT_EQ(local->shownFlag, 1) << hiding;
        local->SetConditionFlags(0);
        EXPECT_EQ(local->actor->DrawAlpha(), 255u) << hiding;
    }
    local->SetAuthorityLevel(2);
    EXPECT_EQ(local->actor->DrawAlpha(), CPlayer::kTranslucentAlpha);
    EXPECT_EQ(local->shownFlag, 1);
}

TEST_F(PlayerWorld, HostilityFollowsZonesAuthorityAndBattlefield) {
    Content(45, true);
    Content(106, true);
    FrameClockNow();  // the frame clock runs from its first reading: let 1000 s pass
    // Moving the mark back makes the clock read about 1000 s, so a timer start 20 s ago is still a
    // positive time.
    clock.ElapsedMark -= 1000.0;
    CPlayer* local = Local(0x100, At(4, 0, 0, 0));  // room 125: wait 60
    auto* monster = Add(kOtherMonster, 1, 2, At(4, 0, 0, 0));
    // Update takes the elapsed time from this start: about 20 s, less than the room's wait of 60,
    // so the monster is no enemy yet. The 61 written below passes the wait without another Update.
    local->SetZoneTimerStart(float(FrameClockNow()) - 20.0f);
    local->Update();
    EXPECT_NEAR(local->zoneTimerElapsed, 20.0f, 0.5f);
    EXPECT_FALSE(local->IsHostileTo(monster));
    local->zoneTimerElapsed = 61.0f;
    EXPECT_TRUE(local->IsHostileTo(monster));
    // Switches 45 and 106 off: no timer runs, a monster is always an enemy.
    Content(45, false);
    Content(106, false);
    local->SetZoneTimerStart(float(FrameClockNow()) - 20.0f);
    // With both switches off the given start is not kept. The stored -2000 marks a timer that does
    // not run, and Update turns it into an elapsed time of -2.
    EXPECT_EQ(local->zoneTimerStart, -2000.0f);
    local->Update();
    EXPECT_EQ(local->zoneTimerElapsed, -2.0f);
    EXPECT_TRUE(local->IsHostileTo(monster));

    // Players in the war rooms: enemies only while the war fights (phase 3).
    auto* warrior = Add<CPlayer>(kOtherPlayer, 0x800, 3, At(4, 0, 10, 20));
    // Assassin mode is set from the start, yet phase 2 still gives no enemy: in the war rooms the
    // phase outweighs the mark.
    warrior->SetConditionFlags(CPlayer::kAssassinMode);
    local->occupationWarPhase = 2;
    EXPECT_FALSE(local->IsHostileTo(warrior));
    local->occupationWarPhase = 3;
    EXPECT_TRUE(local->IsHostileTo(warrior));

    // Outside: a game master never, authority 200 as ordinary (assassin mode makes enemies).
    auto* other = Add<CPlayer>(kOtherPlayer, 0x800, 4, Vector3(100, 0, 100));
    other->SetConditionFlags(CPlayer::kAssassinMode);
    other->SetAuthorityLevel(12);
    EXPECT_FALSE(local->IsHostileTo(other));
    other->SetAuthorityLevel(200);
    EXPECT_TRUE(local->IsHostileTo(other));
    // Party membership outweighs assassin mode, which is still set on the other player.
    kit::JoinParty(*local->GetParty(), other->key.id, other->key.type);
    EXPECT_FALSE(local->IsHostileTo(other));
    local->GetParty()->Clear();
    // The battlefield decides for listed players: 1 enemy, 2 own team.
    other->SetConditionFlags(0);
    EXPECT_FALSE(local->IsHostileTo(other));
    PvPBattlefieldState::SetInBattlefield(true);
    PvPBattlefieldState::SetPlayerTeam(other->key.id, true);
    EXPECT_TRUE(local->IsHostileTo(other));
    PvPBattlefieldState::SetPlayerTeam(other->key.id, false);
    // The reverse check: a player of the own team stays a friend even with assassin mode on.
    other->SetConditionFlags(CPlayer::kAssassinMode);
    EXPECT_FALSE(local->IsHostileTo(other));
    EXPECT_FALSE(local->IsHostileTo(nullptr));
}

TEST_F(PlayerWorld, ShownNamesFollowTheirOrder) {
    CPlayer* local = Local();
    local->name = "Me";
    auto* other = Add<CPlayer>(kOtherPlayer, 0x800, 7, Vector3(10, 0, 0));
    other->name = "Other";
    // The key that LinkAlliance(5, 55) below ties to the local player's guild 5.
    other->guildKey = 55;
    other->SetConditionFlags(CPlayer::kAssassinMode);
    // Assassin mode hides the name behind the race name (no text table here: empty).
    EXPECT_STREQ(local->GetShownName(other, true), "");
    // An allied guild's member keeps its name even in assassin mode.
    local->SetGuildId(5);
    guilds.SetGuildName("Own");
    guilds.LinkAlliance(5, 55);
    EXPECT_STREQ(local->GetShownName(other, true), "Other");
    // A battlefield enemy is shown by race before the guild rule.
    PvPBattlefieldState::SetInBattlefield(true);
    PvPBattlefieldState::SetPlayerTeam(other->key.id, true);
    EXPECT_STREQ(local->GetShownName(other, true), "");
    PvPBattlefieldState::SetInBattlefield(false);
    // In the occupation-war rooms a player of another guild goes by race for a local player of war
    // role 4; the war's phase alone does not hide the name.
    auto* rival = Add<CPlayer>(kOtherPlayer, 0x800, 8, At(4, 0, 10, 20));
    rival->name = "Rival";
    local->occupationWarPhase = 4;
    EXPECT_STREQ(local->GetShownName(rival, true), "Rival");
    local->occupationWarRole = 4;
    EXPECT_STREQ(local->GetShownName(rival, true), "");
    // The role stays 4 and only the position changes, which shows that the name is hidden by role
    // and room together.
    rival->SetPosition(10, 0, 0);
    EXPECT_STREQ(local->GetShownName(rival, true), "Rival");
    // A game master sees plain names.
    local->SetAuthorityLevel(50);
    EXPECT_STREQ(local->GetShownName(other, true), "Other");
    // A null entity gives an empty string and not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(local->GetShownName(nullptr, true), "");
}

// An expected code with the words printed when another one comes back.
struct AttackCase {
    const char* what;
    int expected;
};

// CheckAttackTarget gives 0 when the attack may go out and otherwise the code of the rule that
// refused it. A condition set for one check is undone before the next, because a leftover one
// could answer first and hide the rule under test.
TEST_F(PlayerWorld, AttackPermissionRulesGiveTheirCodesInOrder) {
    CPlayer* local = Local(0x100, Vector3(0, 0, 0));
    TargetSelectClass* select = local->GetTargetSelect();
    auto* monster = Add(kOtherMonster, 1, 20, Vector3(100, 0, 0));
    auto* far = Add(kOtherMonster, 1, 21, Vector3(9000, 0, 0));
    auto* player = Add<CPlayer>(kOtherPlayer, 0x800, 22, Vector3(100, 0, 0));
    auto* npc = Add(EntityKinds::kNpc, 1, 23, Vector3(100, 0, 0));
    auto* trap = Add(EntityKinds::kTrap, 1, 24, Vector3(100, 0, 0));
    // Reset drops the previous target and mode, so each aim starts clean before both are set
    // again.
    auto aim = [&](EntityObjectClass* target) {
        select->Reset();
        select->SetAttackTarget(target);
        select->SetAttackMode(TargetSelectClass::kModeAttack);
    };
    auto* other = Add<CPlayer>(kOtherPlayer, 0x100, 30, Vector3(5, 0, 0));
    aim(monster);
    // The aim went to the local player's selection and this player's own is empty. Code 15 instead
    // of 17 shows that the local player test comes before the target test.
    EXPECT_EQ(other->CheckAttackTarget(), 15);  // not the local player
    select->Reset();
    // A mode without a target, which gives 17.
    select->SetAttackMode(TargetSelectClass::kModeAttack);
    EXPECT_EQ(local->CheckAttackTarget(), 17);
    aim(monster);
    EXPECT_EQ(local->CheckAttackTarget(), 0);
    local->SetAuthorityLevel(12);
    EXPECT_EQ(local->CheckAttackTarget(), 19);
    local->SetAuthorityLevel(0);
    local->SetConditionFlags(0x20);
    EXPECT_EQ(local->CheckAttackTarget(), 34);
    local->SetConditionFlags(0);
    select->SetAttackMode(TargetSelectClass::kModePickUp);
    EXPECT_EQ(local->CheckAttackTarget(), 16);
    aim(far);
    EXPECT_EQ(local->CheckAttackTarget(), 13);  // out of reach: silent
    EXPECT_FALSE(local->RequestAttack());
    aim(monster);
    // A zone timer still running refuses the monster with the same 13 as a target out of reach.
    // The -1 below stops the timer again.
    local->zoneTimerElapsed = 5.0f;
    EXPECT_EQ(local->CheckAttackTarget(), 13);
    local->zoneTimerElapsed = -1.0f;

    aim(player);
    player->SetAuthorityLevel(40);
    EXPECT_EQ(local->CheckAttackTarget(), 10);
    player->SetAuthorityLevel(0);
    PvPBattlefieldState::SetInBattlefield(true);
    PvPBattlefieldState::SetPlayerTeam(player->key.id, true);
    // On the battlefield an enemy may be attacked without assassin mode or open fight; a member of
    // the own team gives 37.
    EXPECT_EQ(local->CheckAttackTarget(), 0);
    PvPBattlefieldState::SetPlayerTeam(player->key.id, false);
    EXPECT_EQ(local->CheckAttackTarget(), 37);
    PvPBattlefieldState::SetInBattlefield(false);
    kit::JoinParty(*local->GetParty(), player->key.id, player->key.type);
    EXPECT_EQ(local->CheckAttackTarget(), 6);
    local->GetParty()->Clear();
    player->guildKey = 77;
    // Guild, name and alliance are put back after the check, or the ordinary player below would
    // give 22 instead of 14.
    const uint32_t ownGuild = local->GetGuildId();
    local->SetGuildId(5);
    guilds.SetGuildName("Own");
    guilds.LinkAlliance(5, 77);
    EXPECT_EQ(local->CheckAttackTarget(), 22);
    guilds.EndAlliance();
    guilds.SetGuildName(nullptr);
    local->SetGuildId(ownGuild);
    const AttackCase plain{"an ordinary player", 14};
    EXPECT_EQ(local->CheckAttackTarget(), plain.expected) << plain.what;
    player->SetConditionFlags(CPlayer::kOpenFight);
    EXPECT_EQ(local->CheckAttackTarget(), 0);
    player->SetConditionFlags(0);
    // A pending target with this player's key lifts the refusal 14 without any condition flag.
    select->SetPendingTarget(player->key);
    EXPECT_EQ(local->CheckAttackTarget(), 0);
    select->ClearPendingTarget();
    // With the flag and the pending target gone this player would give 14 again; the passed wait
    // is what lets the attack through.
    local->zoneTimerElapsed = 5.0f;  // wait 0 here: the wait has passed
    EXPECT_EQ(local->CheckAttackTarget(), 0);
    local->zoneTimerElapsed = -1.0f;

    const std::pair<EntityObjectClass*, int> kinds[] = {{npc, 14}, {trap, 0}};
    for (const auto& [target, code] : kinds) {
        aim(target);
        EXPECT_EQ(local->CheckAttackTarget(), code) << target->GetKind();
    }
}

// The PvP level rules (own level 20, the target's 11) read the status records' levels; the
// weapon-level affect (1099) lifting GetLevel over the minimum does not let the attack through.
TEST_F(PlayerWorld, PvPLevelRulesIgnoreTheWeaponLevelBonus) {
    kit::SkillTableWriter skills;
    skills.Skill(1099, 2).Param(1099, 0, 0, 10);
    ASSERT_TRUE(skills.Load(root));
    CPlayer* local = Local(0x100, Vector3(0, 0, 0));
    auto* player = Add<CPlayer>(kOtherPlayer, 0x800, 22, Vector3(100, 0, 0));
    TargetSelectClass* select = local->GetTargetSelect();
    select->SetAttackTarget(player);
    select->SetAttackMode(TargetSelectClass::kModeAttack);
    // The baseline: nothing but the level rules changes from here on, so a 20 or 11 below comes
    // from them.
    ASSERT_EQ(local->CheckAttackTarget(), 14);  // both at the minimum: an ordinary player
    for (CPlayer* lifted : {local, player}) {
        // A record level of 25 is below 30 while the affect lifts GetLevel to 30 or more. The
        // refusal that still comes proves that the record is what counts.
        lifted->GetStatus()->level = 25;
        ASSERT_TRUE(lifted->skillSlots.AddAffect(kit::MakeAffect(1099, 0)));
        ASSERT_GE(lifted->GetLevel(), 30);
        EXPECT_EQ(local->CheckAttackTarget(), lifted == local ? 20 : 11);
        // Raising the record to 30 ends this player's refusal, so the second round tests the
        // target's level alone.
        lifted->GetStatus()->level = 30;
    }
    // The skill tables outlive the fixture, so they are emptied for the tests that follow.
    ClearSkillTables();
}

TEST_F(PlayerWorld, AttackRequestReachesTheServerAs25Bytes) {
    // Declared before the dispatcher and therefore destroyed after it.
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    RegisterEntityRequests(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));

    CPlayer* local = Local(0x4035, Vector3(1, 2, 3));  // type word 0x34035 attacks in mode 3
    auto* monster = Add(kOtherMonster, 7, 20, Vector3(60, 2, 3));
    // The three positions agree, so the 1, 2, 3 expected in the body does not depend on which of
    // them is sent.
    local->moveTarget = local->serverPosition = local->position;
    TargetSelectClass* select = local->GetTargetSelect();
    select->SetAttackTarget(monster);
    select->SetAttackMode(TargetSelectClass::kModeAttack);
    ASSERT_TRUE(local->RequestAttack());
    // A sent request moves the selection to the server attack mode and remembers the target's key.
    EXPECT_EQ(select->GetAttackMode(), TargetSelectClass::kModeServerAttack);
    EXPECT_EQ(select->GetLastTargetId(), monster->key);
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    const auto frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1307);
    // Target type word, target id, attack mode 3, the player's position and a zero byte: 4 + 4 + 4
    // + 12 + 1 = 25.
    const std::string expected =
        kit::LeBytes().U32(0x40007).U32(20).U32(3).F32(1).F32(2).F32(3).U8(0).Str();
    ASSERT_EQ(expected.size(), 25u);
    EXPECT_EQ(std::string(frames[0].body.begin(), frames[0].body.end()), expected);
}

TEST_F(PlayerWorld, IdleFishingDyingAndDeadStates) {
    // An idle monster whose attack target is in reach stays within 10 of its move target.
    auto* monster = Add(kOtherMonster, 1, 2, Vector3(0, 0, 0), 0x50002);
    auto* victim = Add<CPlayer>(kOtherPlayer, 0x100, 3, Vector3(60, 0, 0));
    monster->GetTargetSelect()->SetAttackTarget(victim);
    StateId idle(0x50002);
    // Exactly 10 away still counts as arrived; 11 away asks for the walking state 0x60001. The
    // handler is called directly, so the request is read from changePending and nextState.
    monster->moveTarget = Vector3(0, 0, 10);
    monster->ProcessBasicState(kStateEventUpdate, nullptr, &idle);
    EXPECT_FALSE(monster->changePending);
    monster->moveTarget = Vector3(0, 0, 11);
    monster->ProcessBasicState(kStateEventUpdate, nullptr, &idle);
    ASSERT_TRUE(monster->changePending);
    EXPECT_EQ(monster->nextState.code, 0x60001u);

    // Casting a line ignores a request to stand.
    auto* angler = Add<CPlayer>(kOtherPlayer, 0x100, 4, Vector3(500, 0, 0), 0x12000E);
    StateId cast(0x12000E);
    NuvorMessage stand;
    stand.type = kMsgChangeState;
    stand.payload = StateId(0x60006);
    // The request to stand counts as handled, hence true, although it changes nothing; being
    // handled and leading to a state change are separate results.
    EXPECT_TRUE(angler->ProcessBasicState(kStateEventMessage, &stand, &cast));
    EXPECT_FALSE(angler->changePending);
    // Another fishing state is let through, so the cast refuses standing and not every change.
    stand.payload = StateId(0x120010);
    angler->ProcessBasicState(kStateEventMessage, &stand, &cast);
    EXPECT_TRUE(angler->changePending);

    // Dying clears the player's ten attack marks and ends its life.
    for (int i = 0; i < CPlayer::kAttackMarks; ++i) victim->SetAttackMark(i);
    StateId dying(0x80001);
    // The handler is called without a state machine around it, so the current state is set by hand
    // to match the event.
    victim->currentState = dying;
    victim->ProcessCombatState(kStateEventEnter, nullptr, &dying);
    for (int i = 0; i < CPlayer::kAttackMarks; ++i) EXPECT_FALSE(victim->GetAttackMark(i));
    EXPECT_EQ(victim->GetLife(), 0);

    // Dead for more than 15 s: a monster becomes a corpse, a player stays.
    StateId dead(0x80002);
    for (NetEntityClass2* e : {static_cast<NetEntityClass2*>(monster), static_cast<NetEntityClass2*>(victim)}) {
        // The monster's walk request from the idle check is still pending and would pass for the
        // corpse change.
        e->changePending = false;
        e->currentState = dead;
        // 16 s ago, just over the limit of 15.
        e->stateEnterTime = float(FrameClockNow()) - 16.0f;
        e->ProcessCombatState(kStateEventUpdate, nullptr, &dead);
    }
    ASSERT_TRUE(monster->changePending);
    EXPECT_EQ(monster->nextState.code, 0x80003u);
    EXPECT_FALSE(victim->changePending);
}

}  // namespace
