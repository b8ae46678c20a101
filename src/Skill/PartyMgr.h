#pragma once
// A player's party: the members by character id with their type words. The party messages fill
// it; the attack and hostility rules ask whether a character is a member.
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>
#include <vector>

class CPartyMgr {
public:
    static constexpr int kMaxMembers = 8;
    struct Member {
        uint32_t id;
        uint32_t typeWord;
        std::string name;
    };

    bool IsMember(uint32_t characterId) const;
    // A member with the key's id and type word.
    bool HasMemberKey(const EntityKey& key) const;
    // False when the party is full or the id is listed already.
    bool AddMember(uint32_t characterId, uint32_t typeWord, const std::string& name = std::string());
    // The member's name; empty when the id is no member's.
    std::string GetMemberName(uint32_t characterId) const;
    bool RemoveMember(uint32_t characterId);
    void Clear() { m_members.clear(); }
    int GetCount() const { return int(m_members.size()); }
    const std::vector<Member>& GetMembers() const { return m_members; }
    // A member changed class: the entry of oldId (with oldType) takes newType and newId.
    void OnMemberTypeChanged(uint32_t oldType, uint32_t oldId, uint32_t newType, uint32_t newId);

private:
    std::vector<Member> m_members;
};
