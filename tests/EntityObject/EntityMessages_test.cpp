// The state machine's change rules and dispatch budget, and the message router's delivery.
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/StateMachine.h"
#include "app/state/NuvorSystem.h"
#include "support/BugReportRecorder.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A machine that records its events; its handlers may keep asking for new states.
class RecordingMachine : public EntityObjectClass {
public:
    // One handler call as the machine saw it: state is the code that was passed in, which can
    // differ from currentState, and messageType is -1 when the call carried no message.
    struct Event {
        int event;
        uint32_t state;
        int messageType;
    };
    // Records before acting, so events keeps the order of the calls even when a handler asks for
    // another state. A change-state message takes effect only because it is handed on to OnMessage
    // here.
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override {
        events.push_back({event, state->code, message ? message->type : -1});
        if (event == kStateEventMessage && message && message->type == kMsgChangeState) OnMessage(message);
        // Entering and leaving both ask for the next code up, so a machine started towards 0x60007
        // never runs out of pending changes.
        if (endless && (event == kStateEventEnter || event == kStateEventExit)) SetNextState(int(state->code + 1));
        return state->code != unhandledState;
    }
    std::vector<Event> events;
    bool endless = false;
    // No test uses this code as a state, so by default every event counts as handled.
    uint32_t unhandledState = 0xFFFFFFFF;
};

// Members are destroyed in reverse order, so the world and its entities go before the clock and
// the scripted time declared above them.
class EntityMessages : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock = std::make_unique<NuvorSystemClass>();
        clock->GetElapsedTime();
    }
    // The key is set before the insertion because the router tests address machines by it. Ids
    // must differ within a test, since the first half of the key is the same for all. A test that
    // takes its machine out of the scene deletes it itself.
    RecordingMachine* AddMachine(uint32_t id) {
        auto* machine = new RecordingMachine();
        machine->key = EntityKey(0x40001, id);
        machine->categoryMask = GetEntityKindInfo(4).mask;
        world.Scene().InsertEntity(machine);
        return machine;
    }
    kit::ScriptedClock time;
    std::unique_ptr<NuvorSystemClass> clock;
    kit::EntityWorld world{kit::EntityWorld::Options{false, true, true, false}};
    kit::BugReportRecorder reports;
};

TEST_F(EntityMessages, DeathStatesAcceptOnlyDeathStatesAndRevival) {
    StateMachine m;
    // A new machine does not start in the default StateId: it begins in 0x60006, while a bare
    // StateId is 0x10002.
    EXPECT_EQ(m.currentState.code, 0x60006u);
    EXPECT_EQ(StateId().code, 0x10002u);
    m.currentState = StateId(0x80001);
    // From 0x80001 the request is refused outright: nothing is left pending that a later dispatch
    // could pick up.
    m.SetNextState(0x60006);
    EXPECT_FALSE(m.changePending);
    m.SetNextState(0x80002);
    EXPECT_TRUE(m.changePending);
    EXPECT_EQ(m.nextState.code, 0x80002u);

    // In 0x80002 a change-state message only gets through for 0xC0001 and 0x80003.
    StateMachine dead;
    // The same kind of filter seen through OnMessage, with the wanted state carried in the
    // payload. No dispatch runs, so an accepted request shows only in changePending and nextState.
    dead.currentState = StateId(0x80002);
    NuvorMessage message;
    message.payload = StateId(0x60006);
    dead.OnMessage(&message);
    EXPECT_FALSE(dead.changePending);
    message.payload = StateId(0xC0001);
    dead.OnMessage(&message);
    EXPECT_TRUE(dead.changePending);
    EXPECT_EQ(dead.nextState.code, 0xC0001u);
}

TEST_F(EntityMessages, StatePredicates) {
    StateMachine m;
    // The upper half of the code alone does not decide: 0x80006 is in the death group without
    // being dead, and 0x80007 is in neither. Likewise 0xE0007 locks actions and 0xE0008 does not.
    const struct {
        uint32_t state;
        bool dead, deathGroup, group0D, actionLock;
    } cases[] = {{0x80001, true, true, false, false},   {0x80002, true, true, false, false},
                 {0x80006, false, true, false, false},  {0x80007, false, false, false, false},
                 {0xD0002, false, false, true, false},  {0x6001C, false, false, false, true},
                 {0xE0007, false, false, false, true},  {0xE0008, false, false, false, false},
                 {0x120012, false, false, false, true}, {0x120003, false, false, false, false}};
    for (const auto& c : cases) {
        m.currentState = StateId(c.state);
        EXPECT_EQ(m.IsDeadState(), c.dead) << std::hex << c.state;
        EXPECT_EQ(m.IsInDeathStateGroup(), c.deathGroup) << std::hex << c.state;
        EXPECT_EQ(m.IsInStateGroup0D(), c.group0D) << std::hex << c.state;
        EXPECT_EQ(m.IsActionLockState(), c.actionLock) << std::hex << c.state;
    }
}

TEST_F(EntityMessages, EndlessChangesStopAtFiftyWithOneReportAndGoOnNextDispatch) {
    RecordingMachine m;
    m.endless = true;
    // Starts the chain; from here on the machine's own handlers supply each further request.
    m.SetNextState(0x60007);
    m.Dispatch(kStateEventUpdate, nullptr);
    int enters = 0;
    for (const auto& e : m.events) enters += e.event == kStateEventEnter;
    EXPECT_EQ(enters, 50);
    // The limit ends the dispatch, not the chain: the last request stays pending for the next one.
    EXPECT_TRUE(m.changePending);
    auto list = reports.Reports();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key, 100);
    EXPECT_EQ(list[0].subject, "State are in an Infinite loop.");
    EXPECT_NE(list[0].body.find("cur_state = "), std::string::npos);
    // Cleared so that front() below is the first call of the second dispatch. That is the update
    // itself, handled before the leftover change is resumed; the limit is then hit again, giving
    // the second report.
    m.events.clear();
    m.Dispatch(kStateEventUpdate, nullptr);
    EXPECT_EQ(m.events.front().event, kStateEventUpdate);
    EXPECT_GT(m.events.size(), 1u);  // carried on
    EXPECT_EQ(reports.Reports().size(), 2u);
}

TEST_F(EntityMessages, UnhandledEventFallsToTheDefaultState) {
    RecordingMachine m;
    // This is the state a new machine starts in, so the first call returns false. The same event
    // is then offered with 0x10002, which is handled, making two calls; currentState is not moved
    // by the fallback.
    m.unhandledState = 0x60006;
    m.Dispatch(kStateEventUpdate, nullptr);
    ASSERT_EQ(m.events.size(), 2u);
    EXPECT_EQ(m.events[1].state, 0x10002u);
    EXPECT_EQ(m.events[1].event, kStateEventUpdate);
    EXPECT_EQ(m.currentState.code, 0x60006u);
}

TEST_F(EntityMessages, ImmediateMessagesAreHandledInsideTheSendAndNeverDropped) {
    RecordingMachine* m = AddMachine(1);
    MsgRoute& route = *MsgRoute::GetInstance();
    const uint32_t freeBefore = GetMsgPool().GetFreeCount();
    // The state is checked straight after the send with no route.Update() between, so the handler
    // must have run inside the call.
    route.SendMsg(0.0f, kMsgChangeState, m->key, m->key, StateId(0x60001));
    EXPECT_EQ(m->currentState.code, 0x60001u);
    // A negative delay also counts as immediate. This send and the next repeat the first exactly,
    // yet all three arrive: duplicates are dropped only among delayed messages.
    route.SendMsg(-1.0f, kMsgChangeState, m->key, m->key, StateId(0x60001));
    route.SendMsgNow(kMsgChangeState, m->key, m->key, StateId(0x60001));
    int messages = 0;
    // Only message events are counted, because the state change adds enter and exit events to the
    // same list.
    for (const auto& e : m->events) messages += e.event == kStateEventMessage;
    EXPECT_EQ(messages, 3);
    EXPECT_EQ(GetMsgPool().GetFreeCount(), freeBefore);
    // Nobody, or the null key: dropped without a trace and the record is back.
    route.SendMsg(0.0f, kMsgChangeState, EntityKey(0x40001, 99), m->key, StateId(0x60002));
    route.SendMsgNow(kMsgChangeState, EntityKey(), m->key, StateId(0x60002));
    EXPECT_EQ(GetMsgPool().GetFreeCount(), freeBefore);
}

TEST_F(EntityMessages, DelayedDuplicatesAreDroppedAndDueMessagesDeliveredInOrder) {
    RecordingMachine* a = AddMachine(1);
    RecordingMachine* b = AddMachine(2);
    MsgRoute& route = *MsgRoute::GetInstance();
    route.SendMsg(0.5f, kMsgChangeState, a->key, b->key, StateId(0x60001));
    // Same delay, type, keys and payload with no time passed, so the queue stays at one.
    route.SendMsg(0.5f, kMsgChangeState, a->key, b->key, StateId(0x60001));
    EXPECT_EQ(route.GetQueuedCount(), 1u);
    // A different payload alone is enough to make it a separate message.
    route.SendMsg(0.5f, kMsgChangeState, a->key, b->key, StateId(0x60002));
    route.SendMsg(0.4f, kMsgAnimationEnd, b->key, a->key, StateId());
    EXPECT_EQ(route.GetQueuedCount(), 3u);

    // 100 ms is short of both delays (400 and 500 ms), so nothing leaves the queue; the next step
    // brings the total to 550 ms, past both.
    time.AdvanceMs(100);
    route.Update();
    EXPECT_EQ(route.GetQueuedCount(), 3u);
    time.AdvanceMs(450);
    route.Update();
    EXPECT_EQ(route.GetQueuedCount(), 0u);
    // a got both requests in sending order; the second overwrote the first.
    std::vector<uint32_t> asked;
    // Enter events show that each requested state was really entered in turn. The order between
    // the two receivers is not checked.
    for (const auto& e : a->events)
        if (e.event == kStateEventEnter) asked.push_back(e.state);
    EXPECT_EQ(asked, (std::vector<uint32_t>{0x60001, 0x60002}));
    EXPECT_EQ(b->events.back().messageType, kMsgAnimationEnd);
}

TEST_F(EntityMessages, DelayedMessageToAVanishedReceiverLeavesThePoolAsItWas) {
    RecordingMachine* m = AddMachine(7);
    MsgRoute& route = *MsgRoute::GetInstance();
    // Read before the send, so the count must come back to its value from before the message took
    // a record.
    const uint32_t freeBefore = GetMsgPool().GetFreeCount();
    route.SendMsg(0.5f, kMsgChangeState, m->key, m->key, StateId(0x60001));
    // Removed while the message is still queued; at 600 ms the 500 ms delay has run out and the
    // key no longer finds anyone.
    world.Scene().RemoveEntity(m);
    time.AdvanceMs(600);
    route.Update();
    EXPECT_TRUE(m->events.empty());
    EXPECT_EQ(GetMsgPool().GetFreeCount(), freeBefore);
    // Out of the scene, the machine belongs to the test, and it must live until its events have
    // been read.
    delete m;
}

TEST(MsgPoolTest, TheTwoHundredAndFirstTakeRefillsByTwoHundred) {
    MsgPool pool(200);
    std::vector<NuvorMessage*> taken;
    for (int i = 0; i < 200; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    // The pool is empty here, so this take adds 200 records and uses one of them, leaving 199.
    taken.push_back(pool.Take());
    EXPECT_EQ(pool.GetFreeCount(), 199u);
    // All 201 records go back while the pool still exists.
    for (NuvorMessage* m : taken) pool.GiveBack(m);
}

}  // namespace
