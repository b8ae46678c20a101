#pragma once
// Window 18, laid out by "Guild_Mgr_Z.ui": the guild screens of the newer guild messages (group
// 0x1C). It keeps what its pages show: the guild information, the two member lists, the member
// looked up for the authority tab and the rank page; the answers refresh them from the guild model.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CGuildWindowMgr2 : public CUIBase {
public:
    static constexpr int kWindowId = 18;
    // One line of a member page.
    struct MemberRow {
        uint32_t characterId = 0;
        std::string name, job, gradeName;
        int level = 0, value = 0;
        bool online = false;
    };
    // A 30-byte rank record of the rank blocks.
    struct RankRecord {
        static constexpr int kWireSize = 30;
        uint32_t characterId = 0;
        std::string name;
        int valueA = 0, valueB = 0, level = 0;
        bool online = false;
        static RankRecord Parse(const uint8_t* record);
    };
    struct RankPage {
        bool waiting = false;   // a rank request is out
        bool searched = false;  // built from a search by name (the rank-head variant)
        RankRecord head;
        bool hasSecondHead = false;
        RankRecord secondHead;
        std::vector<RankRecord> members, subMembers;
    };
    // The member of the member-authority tab, as the lookup by name answered.
    struct MemberAuthority {
        std::string requestedName, shownName;
        uint32_t kindWord = 0, characterId = 0;
        int result = 0, bits = 0;
    };
    static constexpr int kRankBlockSize = 483, kRankRecordsMax = 14;

    explicit CGuildWindowMgr2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_Mgr_Z.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // The guild information page after an information answer (kind 0 own guild, 1 the ally).
    void OnGuildInfo(int kind);
    const std::string& ShownGuildName() const { return m_guildName; }
    const std::string& ShownMasterName() const { return m_masterName; }
    const std::string& ShownNotice() const { return m_notice; }
    const std::string& ShownAllyName() const { return m_allyName; }
    const std::string& ShownAllyMasterName() const { return m_allyMasterName; }
    const std::string& ShownAllyNotice() const { return m_allyNotice; }

    // The member pages list online members, and offline ones while the page's box is checked.
    void RefreshMemberPage();
    void RefreshOtherMemberPage();
    void SetShowOffline(bool on);
    const std::vector<MemberRow>& MemberRows() const { return m_members; }
    const std::vector<MemberRow>& OtherMemberRows() const { return m_otherMembers; }
    // A member's new grade in both member lists of the model, then both pages again.
    void UpdateMemberGrade(uint32_t characterId, int grade);

    // The member-authority tab asks for a member by name (1-20 bytes) and takes the 7-byte answer.
    bool RequestMemberAuthority(const std::string& name);
    void OnMemberAuthority(const uint8_t* answer);
    const MemberAuthority& GetMemberAuthority() const { return m_authority; }

    // The rank page: the player's own rank, or a member's found by name; the 483-byte block answers.
    bool RequestRankInfo();
    bool RequestRankFind(const std::string& name);
    void StopRankWaiting() { m_rank.waiting = false; }
    void OnRankBlock(const uint8_t* block, bool searched);
    const RankPage& GetRankPage() const { return m_rank; }

private:
    void BuildRows(bool other);

    CUIMgr* m_manager;
    std::string m_guildName, m_masterName, m_notice, m_allyName, m_allyMasterName, m_allyNotice;
    bool m_showOffline = false;
    std::vector<MemberRow> m_members, m_otherMembers;
    MemberAuthority m_authority;
    RankPage m_rank;
};
