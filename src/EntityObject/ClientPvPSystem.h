#pragma once
// The PvP state of one player entity: the owner's and its targets' condition bits and PvP states
// answered from the player entities of the world.
#include "Skill/PVPSystem.h"

class CPlayer;

class CClientPvPSystem : public CPVPSystem {
public:
    explicit CClientPvPSystem(CPlayer* owner) : m_owner(owner) {}

    // Both id sets cleared.
    void Reset() override;
    bool IsOwnerAssassin() const override;
    bool OwnerConditionBit1() const override;
    bool IsTargetAssassin(const EntityKey& key) const override;
    bool TargetConditionBit1(const EntityKey& key) const override;
    // The target player's state; 1 for a key that names no player in the world.
    uint8_t GetTargetState(const EntityKey& key) const override;
    // The target's identity and name, then a value, the list selector, the two small values and the
    // reference in the entry's field order.
    bool MakeEntry(const EntityKey& key, KillEntry& out, int a, int b, int c, int d, int e, int f) override;

private:
    CPlayer* FindPlayer(const EntityKey& key) const;

    CPlayer* m_owner;
};
