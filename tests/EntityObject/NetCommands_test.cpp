// The net-command queue: order per entity, running, skipping, flushing and the combat texts.
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Text/BitmapFont.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

namespace {

// A monster that records the state requests it gets.
class WatchedMonster : public NuvorMonsterClass {
public:
    // Stores the request before handing it to OnMessage, so a test can check both what was asked
    // and what the monster did with it. Every event reports true, and the state argument is left
    // as it came in.
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override {
        if (event == kStateEventMessage && message && message->type == kMsgChangeState) {
            requests.push_back({message->payload.code, message->sender});
            OnMessage(message);
        }
        (void)state;
        return true;
    }
    // One pair per change request, in order of arrival: the requested state code, then the key of
    // the entity that sent it.
    std::vector<std::pair<uint32_t, EntityKey>> requests;
};

class TargetWindow : public CUIBase {
public:
    TargetWindow() : CUIBase(20) {}
    void Activate() override {
        CUIBase::Activate();
        opened = GetOpenParam();
    }
    // Starts at -1 because 0 is a real open parameter; the combat text test expects 0 and can so
    // tell an opened window from an untouched one.
    int opened = -1;
};

class NetCommandManager : public ::testing::Test {
protected:
    // The body runs after all members are built, so the world and the UI manager already exist
    // when the command manager is fetched and the window is added.
    NetCommandManager() {
        commands = CNetCommandManager::GetInstance();
        ui.AddWindow(&targetWindow);
    }
    ~NetCommandManager() override {
        // The global may point at a player that lived in a test's body; clearing it keeps that
        // pointer from reaching the next test.
        g_pPlayerEntity = nullptr;
        // targetWindow is declared after ui and is therefore destroyed first, so the manager has
        // to let go of it here.
        ui.RemoveWindow(&targetWindow);
    }
    // Puts a new monster into the scene under the key (0x40001, id). The tests keep only the raw
    // pointer and do not delete it. The name, such as "wolf1" for id 1, is what the chat line is
    // matched against.
    WatchedMonster* Monster(uint32_t id, int life = 100) {
        auto* m = new WatchedMonster();
        m->key = EntityKey(0x40001, id);
        m->categoryMask = 0x34;
        m->SetLife(life);
        m->name = "wolf" + std::to_string(id);
        world.Scene().InsertEntity(m);
        return m;
    }
    kit::EntityWorld world{kit::EntityWorld::Options{false, true, true, true}};
    CUIMgr ui{false};
    TargetWindow targetWindow;
    CChatWindows chat;
    BitmapFont font;
    CNetCommandManager* commands;
};

TEST_F(NetCommandManager, CommandsOfOneEntityComeBackInOrderAndKindsNeverMix) {
    WatchedMonster* m = Monster(5);
    NetCommand* first = kit::NetCommandBuilder().Cast(m->key, 100, 3).Get();
    NetCommand* second = kit::NetCommandBuilder().Cast(m->key, 101, 3).Get();
    // Same id 5 as the monster but another key type, so a lookup by id alone would count three
    // commands for the monster instead of two.
    NetCommand* player = kit::NetCommandBuilder().Cast(EntityKey(0x30101, 5), 102, 3).Get();
    commands->AddCommand(first);
    commands->AddCommand(second);
    commands->AddCommand(player);
    // Finding a command leaves it queued: the count right after is still 2, and the second comes
    // up only once the first is removed.
    EXPECT_EQ(commands->FindNextCommand(m), first);
    EXPECT_EQ(commands->CountCommands(m), 2);
    commands->RemoveCommand(first);
    EXPECT_EQ(first->kind, NetCommand::kReleased);
    EXPECT_EQ(commands->FindNextCommand(m), second);
    commands->FlushCommands(m);
    EXPECT_EQ(commands->CountCommands(m), 0);
    SkillCastRecord cast;
    cast.castSkillId = 102;
    // The player's command outlived the monster's flush. It is cancelled by its caster's key
    // together with the cast skill id, 102.
    commands->CancelCastCommand(EntityKey(0x30101, 5), cast);
    EXPECT_EQ(player->inUse, 0);
}

TEST_F(NetCommandManager, AttackSendsOneDyingRequestToTheTargetThatDies) {
    WatchedMonster* owner = Monster(1);
    WatchedMonster* t1 = Monster(2);
    WatchedMonster* t2 = Monster(3);
    WatchedMonster* t3 = Monster(4);
    NetCommand* attack = kit::NetCommandBuilder()
                             .Attack(owner->key)
                             .Target(t1->key, 258, 40)
                             .Target(t2->key, 258, 0)
                             .Target(t3->key, 258, 70)
                             .Get();
    commands->AddCommand(attack);
    commands->RunCommand(attack);
    EXPECT_TRUE(t1->requests.empty());
    ASSERT_EQ(t2->requests.size(), 1u);
    EXPECT_EQ(t2->requests[0].first, 0x80001u);
    EXPECT_EQ(t2->requests[0].second, owner->key);
    EXPECT_TRUE(t3->requests.empty());
    // The number in a target entry is the life left after the blow, not the damage: t1 goes from
    // 100 to 40, not to 60.
    EXPECT_EQ(t1->GetLife(), 40);
    EXPECT_EQ(t3->GetLife(), 70);
    EXPECT_EQ(commands->CountCommands(owner), 0);
    commands->RunCommand(attack);  // not queued any more: nothing
}

TEST_F(NetCommandManager, LethalLinkedHitNeedsBothALinkAndNoLifeLeft) {
    WatchedMonster* owner = Monster(1);
    WatchedMonster* linked = Monster(2);
    WatchedMonster* other = Monster(3);
    owner->skillSlots.AddLinkedEntity(linked->key);
    EXPECT_FALSE(commands->HasLethalLinkedHit(owner));  // nothing queued
    // Each of these two commands meets one condition only: the linked target keeps 1 life, and the
    // target that drops to 0 is not linked.
    NetCommand* survives = kit::NetCommandBuilder().Attack(owner->key).Target(linked->key, 258, 1).Get();
    NetCommand* killsOther = kit::NetCommandBuilder().Attack(owner->key).Target(other->key, 258, 0).Get();
    commands->AddCommand(survives);
    commands->AddCommand(killsOther);
    EXPECT_FALSE(commands->HasLethalLinkedHit(owner));
    // The lethal entry may be any of the targets, of any queued command.
    NetCommand* kills = kit::NetCommandBuilder()
                            .Attack(owner->key)
                            .Target(other->key, 258, 10)
                            .Target(linked->key, 258, -3)
                            .Get();
    commands->AddCommand(kills);
    // The linked target stands second in the third queued command, with -3 life, so the search has
    // to pass the first entry and the first command, and count a negative value as no life left.
    EXPECT_TRUE(commands->HasLethalLinkedHit(owner));
    EXPECT_FALSE(commands->HasLethalLinkedHit(linked));  // another entity's queue
    commands->RemoveCommand(kills);
    EXPECT_FALSE(commands->HasLethalLinkedHit(owner));
    commands->FlushCommands(owner);
}

TEST_F(NetCommandManager, PlainAttacksOnVanishedTargetsAreSkipped) {
    WatchedMonster* owner = Monster(1);
    // No entity with id 99 is in the scene. Both commands aim at it and differ only in the skill,
    // 2000, given to the second.
    NetCommand* stale = kit::NetCommandBuilder().Attack(owner->key).Target(EntityKey(0x40001, 99), 258, 5).Get();
    NetCommand* skill = kit::NetCommandBuilder().Attack(owner->key, 2000).Target(EntityKey(0x40001, 99), 258, 5).Get();
    commands->AddCommand(stale);
    commands->AddCommand(skill);
    // The lookup itself drops the stale attack on its way to the skill, so asking for the next
    // command can change the queue.
    EXPECT_EQ(commands->FindNextCommand(owner), skill);
    EXPECT_EQ(stale->inUse, 0);
    EXPECT_EQ(commands->CountCommands(owner), 1);
}

TEST_F(NetCommandManager, ServerTargetCountIsCappedAtTen) {
    WatchedMonster* owner = Monster(1);
    NetCommand* attack = kit::NetCommandBuilder().Attack(owner->key).Target(owner->key, 258, 50).Get();
    // Set after building, so the run meets a count of 200 with a single entry filled by the
    // builder; that entry must still bring the life to 50.
    attack->targetCount = 200;
    commands->AddCommand(attack);
    commands->RunCommand(attack);
    EXPECT_EQ(owner->GetLife(), 50);
}

TEST_F(NetCommandManager, CombatTextOnceAndAutoTargetOfTheAttacker) {
    WatchedMonster* attacker = Monster(1);
    CPlayer local;
    local.key = EntityKey(0x30101, 7);
    local.categoryMask = 0x34;
    local.name = "me";
    local.actor = std::make_unique<kit::LoadedActor>(&local);  // combat texts hang over loaded models
    world.Scene().InsertEntity(&local);
    g_pPlayerEntity = &local;
    NetCommand* hit = kit::NetCommandBuilder().Attack(attacker->key).Target(local.key, 259, 50).Get();
    commands->AddCommand(hit);
    commands->BuildCombatText(hit, 0);
    EXPECT_TRUE(hit->textShown);
    ASSERT_EQ(font.GetActive().size(), 1u);
    EXPECT_EQ(font.GetActive()[0]->kind, 1);
    ASSERT_FALSE(chat.History().empty());
    EXPECT_EQ(chat.History().back().type, 9);
    // rfind with position 0 matches only at the start, so the line has to begin with the
    // attacker's name.
    EXPECT_EQ(chat.History().back().text.rfind("wolf1", 0), 0u) << chat.History().back().text;
    EXPECT_EQ(local.GetTargetSelect()->GetTargetId(), attacker->key);
    EXPECT_EQ(targetWindow.opened, 0);
    const size_t lines = chat.History().size();
    commands->BuildCombatText(hit, 0);
    EXPECT_EQ(chat.History().size(), lines);  // shown once
    commands->RemoveCommand(hit);

    // Skill 8222 with no extra amount: the "+" line for the target, the three-part line for the attacker.
    NetCommand* special = kit::NetCommandBuilder().Attack(attacker->key, 8222).Target(local.key, 258, 40).Get();
    special->targets[0].value2 = 0;
    commands->BuildCombatText(special, 0);
    EXPECT_EQ(font.GetActive().back()->kind, 4);
    // This command was never queued, so it goes straight back to the pool instead of through
    // RemoveCommand.
    GetNetCommandPool().Release(special);
    // The player is a local of this test and dies before the fixture's world, so the scene must
    // drop it first.
    world.Scene().RemoveEntity(&local);
}

// A masked attacker is named in the combat lines as the local player is shown it, never by its name.
TEST_F(NetCommandManager, CombatLinesNameAPlayerAsTheLocalPlayerSeesIt) {
    CPlayer local;
    local.key = EntityKey(0x30101, 7);
    local.categoryMask = 0x34;
    local.name = "me";
    local.actor = std::make_unique<kit::LoadedActor>(&local);
    world.Scene().InsertEntity(&local);
    g_pPlayerEntity = &local;
    CPlayer rival;
    rival.key = EntityKey(0x30101, 8);
    rival.categoryMask = 0x34;
    rival.name = "rival";
    rival.actor = std::make_unique<kit::LoadedActor>(&rival);
    world.Scene().InsertEntity(&rival);

    // A hit (a text line) and a plain blow (a number line) for each.
    for (const bool masked : {false, true}) {
        rival.conditionWord = masked ? CPlayer::kAssassinMode : 0;
        // Marks where this pass begins, so the masked pass does not count lines left by the
        // unmasked one.
        const size_t before = chat.History().size();
        for (const int result : {259, 258}) {
            // A command shows its text once, so every blow needs a new one.
            NetCommand* hit = kit::NetCommandBuilder().Attack(rival.key).Target(local.key, result, 30).Get();
            commands->BuildCombatText(hit, 0);
            GetNetCommandPool().Release(hit);
        }
        // Without a new line the masked pass would find zero names and prove nothing.
        ASSERT_GT(chat.History().size(), before);
        int named = 0;
        for (size_t i = before; i < chat.History().size(); ++i)
            named += chat.History()[i].text.find("rival") != std::string::npos;
        // Unmasked, every new line must contain the name; masked, none may.
        EXPECT_EQ(named, masked ? 0 : int(chat.History().size() - before)) << masked;
    }
    world.Scene().RemoveEntity(&rival);
    world.Scene().RemoveEntity(&local);
}

TEST(NetCommandText, ThousandsSeparators) {
    EXPECT_EQ(CNetCommandManager::FormatThousands(0), "0");
    EXPECT_EQ(CNetCommandManager::FormatThousands(999), "999");
    EXPECT_EQ(CNetCommandManager::FormatThousands(1234567), "1,234,567");
    // The minus sign does not count as a digit when the groups of three are formed from the right.
    EXPECT_EQ(CNetCommandManager::FormatThousands(-1000), "-1,000");
}

}  // namespace
