// The test harness: its command and log (test.log read back from a temporary user folder), the
// state machine the units run, the auto-play unit in a scripted scene and the item test against
// the game-server double, whose sends and receipts the network core reports synchronously.
#include "Actor/SceneGraph.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/ItemMessages.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "devtools/AutoPlay.h"
#include "devtools/TestHsm.h"
#include "devtools/TestUnits.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/HarnessKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// ---- command and log ----

class Harness : public ::testing::Test {
protected:
    // The registry is a singleton that outlives the fixture, and several tests end with the
    // harness still enabled. Clearing it keeps their units out of the next test.
    void TearDown() override { nft::TestUnitRegistry::Instance().Clear(); }
    Lines Log() { return kit::TestLogLines(root); }
    // The lines written since the last call.
    Lines NewLines() {
        // Reads the whole log again and returns what lies past the remembered count: with 3 lines
        // seen and 5 in the file, the last two. The min keeps the start inside the list should the
        // file be shorter than before.
        Lines all = Log();
        Lines fresh(all.begin() + long(std::min(seen, all.size())), all.end());
        seen = all.size();
        return fresh;
    }

    // Declared before the manager, so the folder holding the log is still there when the manager
    // is destroyed.
    kit::TempDataRoot root;
    nft::TestManager harness;
    size_t seen = 0;
};

TEST_F(Harness, CommandsAnswerAndLogAsTyped) {
    struct Case {
        std::string line;
        bool answer;
        Lines logged;
    };
    // The rows run in order on one manager, each starting from the state the last one left. The
    // testindun row stops the running autoplay before its own parsing fails, so nothing runs
    // afterwards and the next autoplay starts without a "Test stopped". Stopping with nothing
    // running still answers true but logs nothing. Command words are case-sensitive, and extra
    // blanks or trailing words do no harm.
    const Case cases[] = {
        {"nft start autoplay", false, {}},  // disabled: nothing
        {"nft stop", false, {}},
        {"nft disable", false, {}},
        {"nft", false, {}},
        {"nft enable", true, {"Test intialized"}},
        {"nft enable", false, {"Test already enabled"}},
        {"nft start", false, {}},
        {"nft Start autoplay", false, {}},
        {"nft start testitem", false, {"Failed to enter testitem"}},
        {"nft start nosuchunit", false, {"Failed to create nosuchunit"}},
        {"  nft   start    autoplay  ", true, {"Starting autoplay"}},
        {"nft start testindun", false, {"Test stopped", "TestIndun::parse> Indun level must be provided",
                                        "Failed to enter testindun"}},
        {"nft start autoplay extra words", true, {"Starting autoplay"}},
        {"nft stop", true, {"Test stopped"}},
        {"nft stop", true, {}},
        {"nft start autoplay", true, {"Starting autoplay"}},
        {"nft disable", true, {"Test stopped"}},
        {"nft start autoplay", false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nft::HandleCommand(c.line), c.answer) << c.line;
        // Comparing only the new lines also catches a row that logs something when it should be
        // silent.
        EXPECT_EQ(NewLines(), c.logged) << c.line;
    }
    EXPECT_FALSE(harness.IsEnabled());
    // Disabling must also empty the registry, not just stop the running unit.
    EXPECT_EQ(nft::TestUnitRegistry::Instance().Count(), 0u);
}

TEST_F(Harness, ALongTypedNameIsLoggedWhole) {
    ASSERT_TRUE(nft::HandleCommand("nft enable"));
    // Far longer than a usual line buffer, so a name cut while the log line is formatted would
    // show.
    const std::string name(3000, 'x');
    EXPECT_FALSE(nft::HandleCommand("nft start " + name));
    EXPECT_EQ(Log().back(), "Failed to create " + name);
}

TEST_F(Harness, MessagesAndTicksReachTheRunningUnitOnly) {
    // The fields are the source, whether the message is flat, and the protocol number. False is
    // logged as "unflat".
    harness.OnMessage({"net", false, 0x1502});
    EXPECT_TRUE(Log().empty());  // disabled: not even a file
    ASSERT_TRUE(nft::HandleCommand("nft enable"));
    NewLines();
    harness.OnMessage({"net", false, 0x1502});
    harness.OnMessage({"other", true, 7});
    // Only the "net" source gets a second line with the protocol; "other" gets its name alone.
    EXPECT_EQ(NewLines(), (Lines{"Message> net", "Net message> unflat protocol 0x1502", "Message> other"}));

    std::vector<uint32_t> got;
    // The probe carries the callback into StartProbe. After that, changes go to the returned unit,
    // which is the one the manager runs.
    kit::ProbeUnit probe;
    probe.onMessage = [&](const nft::TestMessage& m) { got.push_back(m.protocol); };
    kit::ProbeUnit* unit = kit::StartProbe(harness, probe);
    ASSERT_NE(unit, nullptr);
    harness.OnMessage({"net", true, 0x1B09});
    EXPECT_EQ(got, std::vector<uint32_t>{0x1B09});
    // A unit that finishes in a tick is stopped on the next one.
    unit->onTick = [unit] { unit->finished = true; };
    // This tick runs the callback that sets the finished flag, and the unit is still current
    // afterwards. The manager acts on the flag at its next tick, so the unit pointer must not be
    // followed after that.
    harness.Tick();
    EXPECT_EQ(harness.GetCurrentUnit(), unit);
    NewLines();
    harness.Tick();
    EXPECT_EQ(harness.GetCurrentUnit(), nullptr);
    EXPECT_EQ(NewLines(), Lines{"Test stopped"});
}

TEST_F(Harness, AnUnwritableLogStillEnablesAndWritesNothing) {
    // The file's place is a folder: the log cannot open it.
    root.WriteFile("user/data/test.log/keep", "");
    ASSERT_TRUE(nft::HandleCommand("nft enable"));
    EXPECT_TRUE(harness.IsEnabled());
    // Both the message and the disabling would normally write a line, so both pass through the log
    // that could not be opened.
    harness.OnMessage({"net", false, 1});
    EXPECT_TRUE(nft::HandleCommand("nft disable"));
}

TEST(HarnessParams, TheLastTextStoredUnderAKeyIsRead) {
    nft::TestParamList params;
    String out("unchanged");
    // A missing key answers false and leaves the caller's value untouched, so a default can be set
    // before the call.
    EXPECT_FALSE(params.Get("item", out));
    EXPECT_EQ(out.Str(), "unchanged");
    params.Set("item", nft::TestParam<String>(String("a")));
    params.Set("item", nft::TestParam<String>(String("b")));
    ASSERT_TRUE(params.Get("item", out));
    EXPECT_EQ(out.Str(), "b");
}

// ---- state machine ----

struct Journal {
    Lines calls;
    int deleted = 0;
};

// Writes each call to the journal. With a jump number it also asks for another transition from
// inside its own enter step, which tests the machine while a transition is still under way.
class RecordingState : public nft::TestState {
public:
    // Zero stands for no jump, so a state numbered 0 could not be named as the goal.
    RecordingState(Journal& journal, std::string name, uint32_t jumpOnEnter = 0)
        : m_journal(journal), m_name(std::move(name)), m_jump(jumpOnEnter) {}
    ~RecordingState() override { ++m_journal.deleted; }
    void OnEnter() override {
        m_journal.calls.push_back("enter " + m_name);
        // The enter is recorded before the jump, so the calls of the nested transition follow it
        // in the journal.
        if (m_jump) GetMachine()->Transition(m_jump);
    }
    void OnExit() override { m_journal.calls.push_back("exit " + m_name); }
    nft::TestState* Tick() override {
        m_journal.calls.push_back("tick " + m_name);
        // Null asks for no change of state: the tick test sees this one call and no exit or enter.
        return nullptr;
    }

private:
    Journal& m_journal;
    std::string m_name;
    uint32_t m_jump;
};

class RecordingHsm : public nft::TestHsm {
public:
    explicit RecordingHsm(Journal& journal) : m_journal(journal) {}
    // Runs from Init, so the machine has no states before that. The fourth state reuses number 1,
    // which is taken, and so is deleted at once.
    void Setup() override {
        Attach(new RecordingState(m_journal, "one"), 1);
        Attach(new RecordingState(m_journal, "two", 3), 2);  // asks for three while it enters
        Attach(new RecordingState(m_journal, "three"), 3);
        Attach(new RecordingState(m_journal, "second one"), 1);  // refused and deleted
    }
    using nft::TestHsm::Attach;

private:
    Journal& m_journal;
};

TEST(HarnessStateMachine, TransitionsFollowTheTreePath) {
    Journal journal;
    {
        // The inner scope makes the machine's destructor run before the last count of deleted
        // states.
        RecordingHsm machine(journal);
        machine.Transition(1);  // before Init: nothing
        EXPECT_TRUE(journal.calls.empty());
        machine.Init(nullptr);
        // The one deletion is the refused duplicate; the three others are children of the root.
        EXPECT_EQ(journal.deleted, 1);
        EXPECT_EQ(machine.Root().GetChildren().size(), 3u);

        struct Step {
            uint32_t to;
            Lines calls;
            uint32_t current;
        };
        // In the step to two, "exit one" appears twice because the current state changes only
        // after the enter step returns: the nested transition to three still starts from one. When
        // it is done, the outer transition makes two current, although three was entered last. The
        // following step therefore exits two.
        const Step steps[] = {
            {1, {"enter one"}, 1},  // from the root: nothing exited
            {1, {"enter one"}, 1},  // to itself: entered again, not exited
            {9, {}, 1},             // no such state
            // Three is entered from inside two's enter step, then two is made current.
            {2, {"exit one", "enter two", "exit one", "enter three"}, 2},
            {3, {"exit two", "enter three"}, 3},
        };
        for (const Step& s : steps) {
            journal.calls.clear();
            machine.Transition(s.to);
            EXPECT_EQ(journal.calls, s.calls) << s.to;
            EXPECT_EQ(machine.GetCurrent()->GetNumber(), s.current) << s.to;
        }
        journal.calls.clear();
        machine.Tick();
        EXPECT_EQ(journal.calls, Lines{"tick three"});
        // A nested state: the path passes the parent without entering it.
        auto* inner = new RecordingState(journal, "inner");
        // Initialised directly with a parent instead of through Attach. The first child of the
        // root is state one, so the way from three to this state leads up to the root and down
        // through one.
        ASSERT_TRUE(inner->Init(&machine, 7, machine.Root().GetChildren()[0]));
        journal.calls.clear();
        machine.Transition(7);
        EXPECT_EQ(journal.calls, (Lines{"exit three", "enter inner"}));
        // Deletes the four states in the tree, the nested one included. With the refused duplicate
        // that makes five.
        machine.Clear();
        EXPECT_EQ(journal.deleted, 5);
        machine.Transition(1);  // no states, no current: nothing
    }
    // Still five: the destructor finds nothing left to delete.
    EXPECT_EQ(journal.deleted, 5);
}

TEST_F(Harness, TheEndStateLogsItsName) {
    ASSERT_TRUE(nft::HandleCommand("nft enable"));
    NewLines();
    // Used without a machine. It needs only an enabled harness, through which its lines reach the
    // log.
    nft::TestStateDummy end("TestItemFinishedState");
    end.OnEnter();
    end.OnExit();
    EXPECT_EQ(NewLines(), (Lines{"Enter> TestItemFinishedState", "Exit> TestItemFinishedState"}));
}

// ---- auto-play ----

class AutoPlayScene : public ::testing::Test {
protected:
    // The unit is started directly, without the manager or a command. The player goes into the
    // global first because the unit works on the player found there.
    void SetUp() override {
        player.key = EntityKey(0x30105, 500);
        player.position = Vector3(0, 0, 0);
        g_pPlayerEntity = &player;
        unit.Start();
    }
    // The unit stops while the player can still be reached through the global.
    void TearDown() override {
        unit.Stop();
        g_pPlayerEntity = nullptr;
    }
    // Placed on the x axis, so for a player at the origin x is also the distance. The scene holds
    // the entity; the pointer is good until it is removed.
    EntityObjectClass* Monster(uint32_t id, float x) {
        return kit::EntityBuilder(4, 0x10, id).At(x, 0, 0).Insert(world.Scene());
    }
    uint32_t State() { return unit.Machine().GetCurrent()->GetNumber(); }
    // The player arrives where it was sent.
    void Arrive() { player.position = player.GetMoveTarget(); }

    kit::EntityWorld world;
    CPlayer player;
    nft::AutoPlay unit;
};

TEST_F(AutoPlayScene, SearchesChasesAndAttacksTheNearestMonsterAgainAndAgain) {
    unit.Tick();
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kSearch);  // no monster: it keeps searching
    kit::EntityBuilder(5, 0x10, 77).At(10, 0, 0).Insert(world.Scene());  // an NPC is no target
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kSearch);

    // The farther one is inserted first, so choosing the first entry instead of the nearest would
    // fail.
    EntityObjectClass* far = Monster(1, 900);
    EntityObjectClass* near = Monster(2, 300);
    unit.Tick();
    ASSERT_EQ(State(), nft::AutoPlayHsm::kChase);
    // One tick does the whole step: it picks the target, selects it for the player and sends the
    // player walking to x = 300.
    EXPECT_EQ(unit.target, near->key);
    EXPECT_EQ(player.GetTargetSelect()->GetTargetId(), near->key);
    EXPECT_EQ(player.GetMoveTarget().x, 300.0f);
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kChase);  // still walking
    near->position.x = 500;                       // it moves on: the walk target stays
    Arrive();
    unit.Tick();
    // Reaching the old walk target is enough for the attack, though the monster now stands 200
    // further on.
    ASSERT_EQ(State(), nft::AutoPlayHsm::kAttack);
    EXPECT_EQ(player.GetTargetSelect()->GetAttackTargetId(), near->key);

    near->currentState = StateId(0x80001);  // dying is not dead
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kAttack);
    // A fresh spawn nearer than the rest is taken after the kill.
    EntityObjectClass* fresh = Monster(3, 100);
    near->currentState = StateId(0x80002);
    // The tick that sees the death only goes back to search; the next one picks a target. The
    // player stands at 300 by now, so the fresh monster at 100 is 200 away and the far one at 900
    // is 600 away.
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kSearch);
    unit.Tick();
    EXPECT_EQ(unit.target, fresh->key);
    (void)far;
}

TEST_F(AutoPlayScene, AMonsterThatDiesOrVanishesSendsTheUnitBackToSearch) {
    EntityObjectClass* monster = Monster(1, 300);
    unit.Tick();
    ASSERT_EQ(State(), nft::AutoPlayHsm::kChase);
    // Dead on the way: the chase ends on arrival and the attack's first tick sees it.
    monster->currentState = StateId(0x80002);
    Arrive();
    unit.Tick();
    ASSERT_EQ(State(), nft::AutoPlayHsm::kAttack);
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kSearch);
    // The target is cleared too, so no later step can act on the dead monster's key.
    EXPECT_TRUE(unit.target.IsNull());

    // Gone from the scene during the chase, and during the attack.
    monster->currentState = StateId(0x60006);
    // With its state no longer the dead one, the same monster is picked again.
    unit.Tick();
    ASSERT_EQ(State(), nft::AutoPlayHsm::kChase);
    world.Scene().RemoveEntity(monster);
    // The player already stands at the walk target, yet the unit goes to search and not to attack:
    // a target missing from the scene counts before the arrival.
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kSearch);
    EntityObjectClass* next = Monster(2, 200);
    unit.Tick();
    Arrive();
    unit.Tick();
    ASSERT_EQ(State(), nft::AutoPlayHsm::kAttack);
    world.Scene().RemoveEntity(next);
    unit.Tick();
    EXPECT_EQ(State(), nft::AutoPlayHsm::kSearch);
}

// ---- item, dungeon and bug-report units ----

class HarnessUnits : public Harness {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        // Both sets of protocols are needed for the core to dispatch the double's answers, 0x1B09
        // for the item request and 0x1502 for the drop.
        RegisterGmCommandProtocols(core);
        RegisterItemProtocols(core);
        // Created here and not as a plain member, so that the world's factory is already in place.
        // TearDown destroys it again before the world goes.
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        player->key = EntityKey(0x30105, 500);
        g_pPlayerEntity = player.get();
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        // Enabled only after the connection stands. The line this logs is then skipped, so the
        // tests compare only what their own commands cause.
        ASSERT_TRUE(nft::HandleCommand("nft enable"));
        NewLines();
    }
    void TearDown() override {
        // Disabling comes first because it stops the running unit, which may still need the
        // player: the dungeon unit puts the player back when it stops.
        nft::HandleCommand("nft disable");
        g_pPlayerEntity = nullptr;
        player.reset();
        ResetPerformanceTimer();
        Harness::TearDown();
    }
    // The server's answer, dispatched by the core as in a frame.
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        // The log serves as the signal that the message was handled, so the harness must be
        // enabled. Dispatch happens in ProcessNetwork on this thread, so nothing is missed by
        // counting after the send. The wait ends after about one second without failing, and the
        // caller's own checks then report the missing effect.
        const size_t before = Log().size();
        for (int i = 0; i < 500 && Log().size() == before; ++i) {
            core.ProcessNetwork(kFrameGame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The one request sent since the last take (a marker request would be reported and logged).
    std::vector<kit::GameServerDouble::Frame> Sent(uint16_t opcode) {
        std::vector<kit::GameServerDouble::Frame> found;
        // Asks for one frame and keeps it only if the opcode fits, so a request of another kind
        // gives an empty list.
        for (auto& f : kit::TakeSentFrames(core, server, 1))
            if (f.opcode == opcode) found.push_back(f);
        return found;
    }

    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::EntityWorld world;  // its factory gives the player its bags
    std::unique_ptr<CPlayer> player;
    kit::GameServerDouble server;
};

TEST_F(HarnessUnits, TheItemTestAsksForTheItemDropsOneAndFinishes) {
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // Three inventories are created but only 0 and 1 are opened. Inventory 1 holds items in slots
    // 2 and 6, so a search from the low end would pick the wrong one.
    ASSERT_TRUE(slots->CreateInventories(3));
    slots->OpenInventory(0, 8);
    slots->OpenInventory(1, 8);
    ASSERT_TRUE(slots->SetSlotItem(0, 5, new NuvorItem(NuvorID2(0x111, 1), nullptr)));  // inventory 0 is never taken
    ASSERT_TRUE(slots->SetSlotItem(1, 2, new NuvorItem(NuvorID2(0x222, 2), nullptr)));
    ASSERT_TRUE(slots->SetSlotItem(1, 6, new NuvorItem(NuvorID2(0x333, 3), nullptr)));

    // Underscores are spaces; the name is cut to 28 characters in its 161-byte field, count 0.
    ASSERT_TRUE(nft::HandleCommand("nft start testitem Long_sword_of_the_northern_kings"));
    const auto asked = Sent(kGmMakeItemOpcode);
    ASSERT_EQ(asked.size(), 1u);
    // The typed name has 32 characters, so the cut at 28 drops "ings". With the 4-byte count the
    // body is 165 bytes.
    EXPECT_EQ(std::string(asked[0].body.begin(), asked[0].body.end()), kit::LeBytes().Text("Long sword of the northern k", 161).I32(0).Str());
    // The request is logged before "Starting testitem" because it is sent while the unit starts
    // and the core reports the send at once.
    EXPECT_EQ(NewLines(), (Lines{"Message> net", "Net message>   flat protocol 0x1b09", "Starting testitem"}));

    // The server's reply moves the test to dropping: the highest slot of the highest inventory.
    Answer(kGmMakeItemOpcode, std::vector<uint8_t>(kGmMakeItemSize, 1));
    // Every byte of the answer was 1, the result byte too, and the test still moved on: it waits
    // for the reply, not for success.
    const auto dropped = Sent(0x1502);
    ASSERT_EQ(dropped.size(), 1u);
    // Type and id of the item, then inventory 1, slot 6 and a final 1, in 11 bytes.
    EXPECT_EQ(std::string(dropped[0].body.begin(), dropped[0].body.end()), kit::LeBytes().U32(0x333).U32(3).U8(1).U8(6).U8(1).Str());
    Answer(0x1502, std::vector<uint8_t>(kDropAnswerSize, 1));
    // Two ticks, since a finished unit is stopped only on the tick after it finishes.
    harness.Tick();
    harness.Tick();
    EXPECT_EQ(NewLines(), (Lines{"Message> net", "Net message> unflat protocol 0x1b09", "Message> net",
                                 "Net message>   flat protocol 0x1502", "TestItemDroppingState> Dropped",
                                 "Message> net", "Net message> unflat protocol 0x1502",
                                 "Enter> TestItemFinishedState", "Test stopped"}));
}

TEST_F(HarnessUnits, WithEmptyBagsTheItemTestWaitsInDropping) {
    // No inventories were created for this player, so the drop finds nothing to take.
    ASSERT_TRUE(nft::HandleCommand("nft start testitem 2884583"));
    Answer(kGmMakeItemOpcode, std::vector<uint8_t>(kGmMakeItemSize, 1));
    for (int i = 0; i < 3; ++i) harness.Tick();
    auto* unit = dynamic_cast<nft::TestItem*>(harness.GetCurrentUnit());
    ASSERT_NE(unit, nullptr);
    // The same nesting as in the state machine test: dropping asks for the end state while it is
    // still being entered, then becomes current itself. The log therefore ends with the end
    // state's enter, but the unit is in dropping and goes on running.
    EXPECT_EQ(unit->Machine().GetCurrent()->GetNumber(), nft::TestItemHsm::kDropping);
    const Lines lines = Log();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"TestItemDroppingState> Failed to drop", "Enter> TestItemFinishedState"}));
}

TEST_F(HarnessUnits, TheAllItemTestRunsAnItemTestPerTypeAndFinishes) {
    {
        // Has to run before the item manager below exists, because that one brings the item
        // scripts the unit would find.
        nft::TestAllItem none;
        EXPECT_TRUE(none.Start());  // no item tables: nothing to run, finished at the next tick
        none.Tick();
        EXPECT_TRUE(none.finished);
    }
    // The data is written first because the manager is built on this folder.
    kit::WriteRequiredItemData(root);
    NuvorItemManager items(root.Path(), 0);
    ASSERT_NE(GetItemScriptManager(), nullptr);
    // The expected order is that of the script container itself, so the test does not depend on
    // which types the sample data holds.
    std::vector<uint32_t> types;
    for (const auto& entry : GetItemScriptManager()->GetScripts()) types.push_back(uint32_t(entry.first));
    ASSERT_FALSE(types.empty());
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_TRUE(slots->CreateInventories(2));
    slots->OpenInventory(1, 4);
    // One item serves all types: the double never accepts a drop, so the item stays in the bag and
    // is asked for again each time.
    ASSERT_TRUE(slots->SetSlotItem(1, 1, new NuvorItem(NuvorID2(0x222, 2), nullptr)));

    ASSERT_TRUE(nft::HandleCommand("nft start testallitem"));
    Lines expected;
    for (uint32_t number : types) {
        const std::string type = std::to_string(number);
        // The first request left with the start command, each later one with the second tick of
        // the round before.
        const auto asked = Sent(kGmMakeItemOpcode);
        ASSERT_EQ(asked.size(), 1u) << type;
        EXPECT_EQ(std::string(asked[0].body.begin(), asked[0].body.end()), kit::LeBytes().Text(type, 161).I32(0).Str());
        Answer(kGmMakeItemOpcode, std::vector<uint8_t>(kGmMakeItemSize, 1));
        ASSERT_EQ(Sent(0x1502).size(), 1u) << type;
        Answer(0x1502, std::vector<uint8_t>(kDropAnswerSize, 1));
        harness.Tick();  // the item test finishes
        harness.Tick();  // and is stopped; the next type starts
        expected.insert(expected.end(), {"TestAllItem> Start TestItem on " + type, "Enter> TestItemFinishedState",
                                         "TestAllItem> Stop TestItem"});
    }
    harness.Tick();  // the last type done: the unit has finished
    EXPECT_EQ(harness.GetCurrentUnit(), nullptr);
    expected.push_back("Test stopped");
    // Network and dropping lines are left out; what remains shows that each item test starts, ends
    // and is stopped before the next begins.
    Lines brackets;
    for (const std::string& line : NewLines())
        if (line.rfind("TestAllItem> ", 0) == 0 || line.rfind("Enter> ", 0) == 0 || line == "Test stopped")
            brackets.push_back(line);
    EXPECT_EQ(brackets, expected);
}

TEST_F(HarnessUnits, TheDungeonTestGoesToItsPointAndBackToThePlayersOwn) {
    // Hides the fixture's member of the same name. It is gone before TearDown disables the
    // harness, so the test stops the unit itself while this world still exists.
    ClientWorldClass world(nullptr, nullptr);
    player->position = Vector3(1200, 40, 3400);
    ASSERT_TRUE(nft::HandleCommand("nft start testindun 3"));
    EXPECT_TRUE(world.IsInstanceMode());
    EXPECT_EQ(world.GetZoneName(), "indun0");
    EXPECT_EQ(player->position.x, 500.0f);
    EXPECT_EQ(player->position.y, 3000.0f);
    EXPECT_EQ(player->position.z, 500.0f);
    // The move target has to follow the jump, or the player would walk off towards the old one.
    EXPECT_EQ(player->GetMoveTarget().z, 500.0f);
    // The level is kept as the text that was typed.
    EXPECT_EQ(dynamic_cast<nft::TestIndun*>(harness.GetCurrentUnit())->Level(), "3");
    ASSERT_TRUE(nft::HandleCommand("nft stop"));
    EXPECT_FALSE(world.IsInstanceMode());
    // The position saved at the start comes back, and the move target with it.
    EXPECT_EQ(player->position.x, 1200.0f);
    EXPECT_EQ(player->position.z, 3400.0f);
    EXPECT_EQ(player->GetMoveTarget().y, 40.0f);
}

TEST_F(HarnessUnits, TheBugReportTestSendsOneReportAndKeepsRunning) {
    // In place before the unit starts, so no report can pass it by.
    kit::BugReportRecorder reports;
    ASSERT_TRUE(nft::HandleCommand("nft start testbugreport"));
    // Three ticks would bring further reports if the unit sent one per tick. It does not finish
    // after its report, so it stays current until it is stopped.
    for (int i = 0; i < 3; ++i) harness.Tick();
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_EQ(reports.Reports()[0].subject, "TestBugReport");
    EXPECT_EQ(reports.Reports()[0].body, "testing report");
    EXPECT_NE(harness.GetCurrentUnit(), nullptr);
}

}  // namespace
