#pragma once
// A player's party: its members with their last known state, the party and leader ids, the loot
// distribution mode and the exit index. Every player owns one; only the local player's is filled,
// by the party messages. The requests go to the server; membership changes only on its notices.
#include "Network/NuvorID.h"
#include "Network/InvitationProtocols.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlayer;
class EntityObjectClass;
class CBiotic;

class CPartyMember {
public:
    NuvorID2 key;
    std::string name;
    int32_t life = 0, maxLife = 0, mana = 0, maxMana = 0;
    int32_t level = 0;
    int32_t extra[2] = {};
    float position[3] = {};
    // The aura grade is the conqueror tier, 0-3; the party rows draw its badge.
    int32_t auraGrade = 0;
    uint8_t dungeonState = 0;

    std::string GetName() const { return name; }
};

// One record of the member lists and the join notice.
struct PartyMemberRecord {
    NuvorID2 key;
    std::string name;
    int32_t life = 0, maxLife = 0, mana = 0, maxMana = 0;
    int32_t level = 0;
    int32_t auraGrade = 0;
    int32_t extra[2] = {};
};

class CPartyMgr {
public:
    static constexpr int kMaxMembers = 6;
    static constexpr int kMaxInviteName = 20;
    // Request bodies.
    static constexpr uint32_t kInviteOpcode = kPartyInviteOpcode, kLeaveOpcode = 0x1705, kDistributionOpcode = 0x1708,
                              kInviteNameOpcode = kPartyInviteNameOpcode, kMatchingInviteOpcode = kPartyMatchingInviteOpcode,
                              kLeaderOpcode = 0x1714;

    CPartyMgr() = default;
    virtual ~CPartyMgr();
    CPartyMgr(const CPartyMgr&) = delete;
    CPartyMgr& operator=(const CPartyMgr&) = delete;

    // ---- queries ----
    bool IsInParty() const { return !partyId.IsNull(); }
    bool IsLeader(uint32_t characterId) const { return characterId == leaderId.id; }
    bool IsMember(uint32_t characterId) const;
    // Both words of the key equal (no party test).
    bool HasMemberKey(const NuvorID2& key) const;
    CPartyMember* FindMember(uint32_t characterId) const;
    // The n-th member's id in list order; the null id past the end.
    NuvorID2 GetMemberIdAt(int n) const;
    std::string GetMemberNameByKey(const NuvorID2& key) const;
    std::string GetMemberName(uint32_t characterId) const;
    int GetCount() const { return int(m_members.size()); }
    const std::vector<std::unique_ptr<CPartyMember>>& GetMembers() const { return m_members; }

    // ---- requests ----
    void InviteTarget(CPlayer* target);
    void InviteByName(const std::string& name);
    // The matching list's invitation (0x1711 {flag, own id, invited id}); only a party's leader invites.
    void InviteByMatching(uint32_t targetId, const std::string& name, int flag);
    void LeaveParty(const NuvorID2& own);
    void KickMember(const NuvorID2& member);
    void HandOverLeader(const NuvorID2& member);
    void SendDistribution();
    void SendDistributionMode() { SendDistribution(); }

    // ---- the notices' operations ----
    void AddMemberWithJoinNotice(const PartyMemberRecord& record);
    void AddMemberWithLeaderNotice(const PartyMemberRecord& record);
    // The member list of 0x1703 (leaderNotices false) or 0x1715: cleared, the local player first,
    // then each listed member but the local player and empty records.
    void RebuildFromList(const std::vector<PartyMemberRecord>& records, int32_t exit, bool leaderNotices);
    void OnMemberRemoved(const NuvorID2& member, bool kicked);
    void OnPartyLeft();
    static void ShowPartyResult(int code);
    // The refused summons to the leader: text 2005009 (33), 2005008 (62), else the code.
    static void ShowTeleportError(int code);
    // The places where a matching invitation or warp is flagged: the region 35, 39-41, 48-53, 66, 74
    // or 89, or the room 4 or 69.
    static bool IsRestrictedLocation(uint32_t region, uint32_t room);
    // The text and voice of a result code (voice empty when none).
    static int PartyResultText(int code, const char** voice);
    void UpdateMemberPosition(uint32_t partyWord, uint32_t memberId, const float position[3]);
    void ReplaceMemberKey(uint32_t characterId, uint32_t newType, uint32_t newId);

    void ClearParty();
    void Clear() { ClearParty(); }
    void RemoveMember(CPartyMember* member);
    void AddMemberFromEntity(CBiotic& entity);
    // Appends a member record as the record gives it.
    CPartyMember* AppendMember(const PartyMemberRecord& record);
    // The mini status (window 83) opens below the character status with a row for each other member.
    void ShowMiniStatus();

    NuvorID2 partyId;
    NuvorID2 leaderId;
    int32_t distributionMode = 0;
    int32_t exitIndex = -1;
    // The owner's party mode as the server last announced it (0x170B).
    uint8_t partyMode = 0;

private:
    // Both steps of the add operations before their notices: the name shown.
    std::string AddFromRecord(const PartyMemberRecord& record);

    std::vector<std::unique_ptr<CPartyMember>> m_members;
};
