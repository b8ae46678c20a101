#pragma once
// Base of every entity and of the camera: its identity, its current state and one pending request.
// Events: 1 update, 2 message, 3 enter, 4 exit.
#include "Network/NuvorID.h"

struct NuvorMessage;

class StateMachine {
public:
    StateMachine() = default;
    virtual ~StateMachine() = default;

    // While in a death state (class 8) only death states and 0xC0001 are taken.
    virtual void SetNextState(int state);
    // Handles one event for *state; true when handled. The base handles everything by doing nothing.
    virtual bool ProcessState(int event, NuvorMessage* message, StateId* state);
    // Requests the state a message carries; in 0x80002 only 0xC0001 and 0x80003 get through.
    virtual bool OnMessage(NuvorMessage* message);
    virtual void CheckState() {}
    virtual void ChangeAnimation(int state, int arg) {
        (void)state;
        (void)arg;
    }

    // Runs one event, then the pending changes: at most 50 per call.
    void Dispatch(int event, NuvorMessage* message);
    void Start();
    void RunUpdate();
    float GetStateTime() const;

    bool IsDeadState() const;
    bool IsInDeathStateGroup() const;
    bool IsInStateGroup0D() const;
    bool IsActionLockState() const;

    const EntityKey& GetKey() const { return key; }
    uint32_t GetState() const { return currentState.code; }

    EntityKey key;
    StateId currentState{0x60006};
    StateId nextState{0};
    bool changePending = false;
    float stateEnterTime = 0.0f;
};
