#include "Skill/PartyMgr.h"

#include <algorithm>

bool CPartyMgr::IsMember(uint32_t characterId) const {
    return std::any_of(m_members.begin(), m_members.end(), [&](const Member& m) { return m.id == characterId; });
}

bool CPartyMgr::AddMember(uint32_t characterId, uint32_t typeWord, const std::string& name) {
    if (IsMember(characterId) || GetCount() >= kMaxMembers) return false;
    m_members.push_back({characterId, typeWord, name});
    return true;
}

std::string CPartyMgr::GetMemberName(uint32_t characterId) const {
    for (const Member& m : m_members)
        if (m.id == characterId) return m.name;
    return std::string();
}

bool CPartyMgr::RemoveMember(uint32_t characterId) {
    const auto it = std::find_if(m_members.begin(), m_members.end(), [&](const Member& m) { return m.id == characterId; });
    if (it == m_members.end()) return false;
    m_members.erase(it);
    return true;
}

void CPartyMgr::OnMemberTypeChanged(uint32_t oldType, uint32_t oldId, uint32_t newType, uint32_t newId) {
    for (Member& m : m_members)
        if (m.id == oldId && m.typeWord == oldType) {
            m.id = newId;
            m.typeWord = newType;
        }
}

bool CPartyMgr::HasMemberKey(const EntityKey& key) const {
    for (const Member& m : m_members)
        if (m.id == key.id && m.typeWord == key.type) return true;
    return false;
}
