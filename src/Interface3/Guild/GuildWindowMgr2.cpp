#include "Interface3/Guild/GuildWindowMgr2.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t WindowU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string WindowField(const uint8_t* p, size_t size) {
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, size));
}

// A request of the member-authority tab or the rank page by character name (21 bytes).
bool SendNameRequest(uint32_t opcode, const std::string& name) {
    if (name.empty() || name.size() > 20) return false;
    uint8_t block[21] = {};
    std::memcpy(block, name.data(), name.size());
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

}  // namespace

CGuildWindowMgr2::RankRecord CGuildWindowMgr2::RankRecord::Parse(const uint8_t* r) {
    RankRecord record;
    record.characterId = WindowU32(r);
    record.name = WindowField(r + 4, 21);
    record.valueA = r[25];
    record.online = r[26] != 0;
    record.valueB = r[27];
    record.level = int16_t(uint16_t(r[28] | r[29] << 8));
    return record;
}

void CGuildWindowMgr2::OnGuildInfo(int kind) {
    const GuildDataManager* m = g_pGuildDataMgr;
    if (!m) return;
    if (kind == 0) {
        m_guildName = m->guildName;
        m_masterName = m->masterName;
        m_notice = m->guildMessage;
        m_allyName = m->allyGuildName;
    } else if (kind == 1) {
        m_allyName = m->allyGuildName;
        m_allyMasterName = m->allyMasterName;
        m_allyNotice = m->allyGuildMessage;
    }
}

void CGuildWindowMgr2::BuildRows(bool other) {
    std::vector<MemberRow>& rows = other ? m_otherMembers : m_members;
    rows.clear();
    GuildDataManager* m = g_pGuildDataMgr;
    if (!m) return;
    CPlayer* player = g_pPlayerEntity;
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const GuildListMember& member : other ? m->otherRankMemberList : m->rankMemberList) {
        if (player && member.characterId == player->GetCharacterId() && member.grade > 0)
            player->SetGuildGrade(member.grade);
        if (!member.online && !m_showOffline) continue;
        MemberRow row;
        row.characterId = member.characterId;
        row.name = member.name;
        const char* job = texts ? texts->GetJobText(member.kindWord) : nullptr;
        row.job = job ? job : "";
        row.level = member.listValue1;
        row.value = member.listValue2;
        row.gradeName = GuildDataManager::GetGradeName(member.grade);
        row.online = member.online;
        rows.push_back(std::move(row));
    }
}

void CGuildWindowMgr2::RefreshMemberPage() { BuildRows(false); }

void CGuildWindowMgr2::RefreshOtherMemberPage() { BuildRows(true); }

void CGuildWindowMgr2::SetShowOffline(bool on) {
    m_showOffline = on;
    RefreshMemberPage();
    RefreshOtherMemberPage();
}

void CGuildWindowMgr2::UpdateMemberGrade(uint32_t characterId, int grade) {
    if (GuildDataManager* m = g_pGuildDataMgr)
        for (auto* list : {&m->rankMemberList, &m->otherRankMemberList})
            for (GuildListMember& entry : *list)
                if (entry.characterId == characterId) entry.grade = grade;
    RefreshMemberPage();
    RefreshOtherMemberPage();
}

bool CGuildWindowMgr2::RequestMemberAuthority(const std::string& name) {
    if (!SendNameRequest(0x1C0D, name)) return false;
    m_authority.requestedName = name;
    return true;
}

void CGuildWindowMgr2::OnMemberAuthority(const uint8_t* answer) {
    const std::string requested = m_authority.requestedName;
    m_authority = MemberAuthority{};
    if (answer[0] != 0) return;  // the requested name goes as well
    m_authority.requestedName = requested;
    m_authority.characterId = m_authority.kindWord = WindowU32(answer + 1);
    m_authority.shownName = requested;
    m_authority.bits = answer[5];
}

bool CGuildWindowMgr2::RequestRankInfo() {
    CPlayer* player = g_pPlayerEntity;
    CDisposer* core = CDisposer::GetInstance();
    if (!player || !core || m_rank.waiting) return false;
    uint8_t block[4];
    const uint32_t id = player->GetCharacterId();
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(id >> (8 * i));
    if (core->SendProtocol(0x1C18, block, g_NullNuvorID2) != 0) return false;
    m_rank.waiting = true;
    return true;
}

bool CGuildWindowMgr2::RequestRankFind(const std::string& name) { return SendNameRequest(0x1C19, name); }

void CGuildWindowMgr2::OnRankBlock(const uint8_t* b, bool searched) {
    const bool waiting = m_rank.waiting;
    m_rank = RankPage{};
    m_rank.waiting = waiting;
    m_rank.searched = searched;
    m_rank.head = RankRecord::Parse(b + 1);
    m_rank.secondHead = RankRecord::Parse(b + 31);
    m_rank.hasSecondHead = m_rank.secondHead.characterId != 0;
    // The two counts share the block's fourteen records, members first.
    const int members = std::min<int>(b[61], kRankRecordsMax);
    const int subMembers = std::min<int>(b[62], kRankRecordsMax - members);
    for (int i = 0; i < members + subMembers; ++i)
        (i < members ? m_rank.members : m_rank.subMembers).push_back(RankRecord::Parse(b + 63 + RankRecord::kWireSize * i));
}
