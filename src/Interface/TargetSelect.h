#pragma once
// An entity's target selection: its current target and its attack target.
#include "Network/NuvorID.h"

class TargetSelectClass {
public:
    const EntityKey& GetTargetId() const { return m_target; }
    void SetTargetId(const EntityKey& key) { m_target = key; }
    void ClearTargetId() { m_target = EntityKey(); }
    const EntityKey& GetAttackTargetId() const { return m_attackTarget; }
    void SetAttackTarget(const EntityKey& key) { m_attackTarget = key; }
    // Drops the attack target; the current target stays.
    void StopAttack() { m_attackTarget = EntityKey(); }
    void Reset() {
        m_target = EntityKey();
        m_attackTarget = EntityKey();
    }

private:
    EntityKey m_target;
    EntityKey m_attackTarget;
};
