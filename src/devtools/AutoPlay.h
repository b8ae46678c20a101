#pragma once
// The "autoplay" unit: the local player fights on its own. Search takes the nearest monster, Chase
// selects it and walks to where it stood, Attack orders the attack until the monster is dead, and
// the search starts over. The target is kept by its key and looked up each tick: a monster that
// leaves the scene sends the unit back to Search. It runs until it is stopped.
#include "Network/NuvorID.h"
#include "devtools/TestHsm.h"
#include "devtools/TestManager.h"

class EntityObjectClass;

namespace nft {

class AutoPlayHsm : public TestHsm {
public:
    enum State : uint32_t { kSearch = 1, kChase = 2, kAttack = 3, kPick = 4 };
    void Setup() override;
};

class AutoPlay : public TestUnit {
public:
    TestUnit* Clone() const override { return new AutoPlay; }
    // Words after the unit name are ignored.
    bool Parse(const Tokens&) override { return true; }
    bool Start() override;
    void OnMessage(const TestMessage& message) override { m_machine.Dispatch(message); }
    void Tick() override { m_machine.Tick(); }
    void Stop() override { m_machine.Clear(); }

    // The chosen monster's key; null when none.
    EntityKey target;
    // The chosen monster while it is still in the scene.
    EntityObjectClass* FindTarget() const;
    AutoPlayHsm& Machine() { return m_machine; }

    // The monster kind and the state a monster enters when it is dead.
    static constexpr int kMonsterKind = 4;
    static constexpr uint32_t kDeadState = 0x80002;

private:
    AutoPlayHsm m_machine;
};

class AutoPlayStateSearch : public TestState {
public:
    void OnEnter() override;
    TestState* Tick() override;
};

class AutoPlayStateChase : public TestState {
public:
    void OnEnter() override;
    TestState* Tick() override;
};

class AutoPlayStateAttack : public TestState {
public:
    void OnEnter() override;
    TestState* Tick() override;

private:
    EntityKey m_target;
};

// No behaviour; nothing moves to it.
class AutoPlayStatePick : public TestState {};

}  // namespace nft
