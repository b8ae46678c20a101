#include "EntityObject/ClientPvPSystem.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"

void CClientPvPSystem::Reset() {
    attackedIds.Clear();
    attackerIds.Clear();
}

CPlayer* CClientPvPSystem::FindPlayer(const EntityKey& key) const {
    return g_pSceneGraph ? dynamic_cast<CPlayer*>(g_pSceneGraph->FindEntity(key)) : nullptr;
}

bool CClientPvPSystem::IsOwnerAssassin() const { return m_owner && (m_owner->conditionWord & 1u); }
bool CClientPvPSystem::OwnerConditionBit1() const { return m_owner && (m_owner->conditionWord & 2u); }

bool CClientPvPSystem::IsTargetAssassin(const EntityKey& key) const {
    const CPlayer* target = FindPlayer(key);
    return target && (target->conditionWord & 1u);
}

bool CClientPvPSystem::TargetConditionBit1(const EntityKey& key) const {
    const CPlayer* target = FindPlayer(key);
    return target && (target->conditionWord & 2u);
}

uint8_t CClientPvPSystem::GetTargetState(const EntityKey& key) const {
    CPlayer* target = FindPlayer(key);
    return target && target->GetPvP() ? target->GetPvP()->GetState() : uint8_t(PvPStateTimer::kNormal);
}

bool CClientPvPSystem::MakeEntry(const EntityKey& key, KillEntry& out, int a, int b, int c, int d, int e, int) {
    const CPlayer* target = FindPlayer(key);
    if (!target) return false;
    out = KillEntry();
    out.SetIdentity(key);
    out.SetNames(target->GetName().c_str(), target->GetGuildName().c_str());
    out.SetValue(uint32_t(a));
    out.SetSelector(uint8_t(b));
    out.SetSmall(uint8_t(c), uint8_t(d));
    out.SetReference(uint32_t(e));
    return true;
}
