/*
 * Carries out changes of state later than they are requested: SetNextState stores the request, and
 * Dispatch first handles its event, then turns requests into an exit and an enter event. Derived
 * classes put their behaviour into ProcessState, which may request further changes during either
 * of them. The clock value stored at each change is what GetStateTime measures from.
 */
#include "EntityObject/StateMachine.h"

#include "EntityObject/EntityKinds.h"
#include "EntityObject/NuvorMessage.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"

#include <cstdio>

namespace {
constexpr int kChangeBudget = 50;
}

void StateMachine::SetNextState(int state) {
    const uint32_t requested = uint32_t(state);
    if (currentState.Class() == EntityStates::kDeathClass && (requested >> 16) != EntityStates::kDeathClass &&
        requested != EntityStates::kRevive)
        return;
    // A later request overwrites an earlier one that has not been carried out.
    nextState = StateId(requested);
    changePending = true;
}

bool StateMachine::ProcessState(int event, NuvorMessage* message, StateId* state) {
    (void)event;
    (void)message;
    (void)state;
    return true;
}

bool StateMachine::OnMessage(NuvorMessage* message) {
    if (!message) return true;
    const uint32_t requested = message->payload.code;
    if (currentState.code == EntityStates::kDead && requested != EntityStates::kRevive &&
        requested != EntityStates::kToRemove)
        return true;
    SetNextState(int(requested));
    return true;
}

void StateMachine::Dispatch(int event, NuvorMessage* message) {
    if (!ProcessState(event, message, &currentState)) {
        // An unhandled event is offered once more under the default state; the copy leaves
        // currentState as it is.
        StateId fallback(EntityStates::kDefault);
        ProcessState(event, message, &fallback);
    }
    int budget = kChangeBudget;
    while (changePending) {
        if (budget <= 0) return;  // the rest waits for the next call
        --budget;
        // The fiftieth change is reported and still runs; a fifty-first stays pending.
        if (budget == 0) {
            char text[96];
            std::snprintf(text, sizeof text, "cur_state = %x , next_state = %x", currentState.code, nextState.code);
            SendBugReport(100, "State are in an Infinite loop.", text);
        }
        // Cleared before both events, so that a request made by either is kept. One made during
        // exit decides which state is entered and also brings another round.
        changePending = false;
        ProcessState(kStateEventExit, nullptr, &currentState);
        currentState = nextState;
        stateEnterTime = float(FrameClockNow());
        ProcessState(kStateEventEnter, nullptr, &currentState);
    }
}

void StateMachine::Start() { Dispatch(kStateEventEnter, nullptr); }

void StateMachine::RunUpdate() { Dispatch(kStateEventUpdate, nullptr); }

float StateMachine::GetStateTime() const { return float(FrameClockNow()) - stateEnterTime; }

bool StateMachine::IsDeadState() const {
    return currentState.code == EntityStates::kDying || currentState.code == EntityStates::kDead;
}

bool StateMachine::IsInDeathStateGroup() const { return currentState.code >= 0x80001 && currentState.code <= 0x80006; }

bool StateMachine::IsInStateGroup0D() const { return currentState.code == 0xD0001 || currentState.code == 0xD0002; }

bool StateMachine::IsActionLockState() const {
    const uint32_t s = currentState.code;
    return s == 0x6000A || s == 0x6001C || (s >= 0xE0001 && s <= 0xE0007) || s == 0x120001 || s == 0x120002 ||
           s == 0x120004 || s == 0x120012;
}
