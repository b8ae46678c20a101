#pragma once
// Window 18, laid out by "Guild_Mgr_Z.ui" (which holds no control): the guild screens of the newer
// guild messages (group 0x1C). It owns four pages (formation 123, member lists 124, guild manager 125,
// help 127), shows one of them and routes input, update and drawing to it; moving it moves them all.
// It also asks for a member's expulsion, and the 0x1Cxx answers reach the pages through it.
#include "Interface/UIBase.h"
#include "Network/GuildMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CUIChildDlg;
class CRankManager_2;
class CRankMemberListMgr;
class CGuildManager_2;
class CGuildHelp_2;

class CGuildWindowMgr2 : public CUIBase, public UIWindowGroup, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGuildInfoWindow;
    enum PageId { kFormationPage = 123, kMemberListPage = 124, kGuildManagerPage = 125, kHelpPage = 127 };
    static constexpr int kExpelText = 7557;
    // The formation answers (0x1C18, 0x1C19) are this long.
    static constexpr int kRankBlockSize = guildmsg::kRankBlockSize;

    explicit CGuildWindowMgr2(CUIMgr* manager);
    ~CGuildWindowMgr2() override;
    CUIMgr* GetManager() const { return windowMgr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    // The page with that window id becomes current (any other id leaves none) and is activated.
    void ShowPage(int pageId);
    // Snapped to the screen with the manager's size; every page moves there.
    void MoveTo(int x, int y);
    void MoveGroup(int x, int y) { MoveTo(x, y); }
    // Closes an open confirmation; a member id other than 0 asks anew with the member's name.
    void AskExpelMember(int memberId, const std::string& memberName);

    // Entry points of the 0x1Cxx answers.
    void RefreshGuildMemberList();
    void RefreshOtherMemberList();
    void SetMemberGrade(int memberId, int grade);
    void OnFormation(const uint8_t* answer);
    void OnFormationByName(const uint8_t* answer);
    void OnGuildInfo(const uint8_t* answer);
    void OnMemberAuthority(const uint8_t* answer);
    // The guild answers the model kept for the window (guildmsg::WindowChange).
    void OnModelChanged(int change) override;

    CUIBase* GetCurrentPage() const { return currentPage; }
    CRankManager_2* GetFormationPage() const { return formationPage; }
    CRankMemberListMgr* GetMemberListPage() const { return memberListPage; }
    CGuildManager_2* GetGuildManagerPage() const { return guildManagerPage; }
    CGuildHelp_2* GetHelpPage() const { return helpPage; }
    CUIChildDlg* GetExpelDialog() const { return expelDialog; }
    int GetExpelMemberId() const { return expelMemberId; }

    // Set while a formation refresh is unanswered; the 0x1C18 answer clears it.
    uint8_t formationRequestPending = 0;

private:
    void CloseExpelDialog();

    CUIMgr* windowMgr;
    CUIBase* currentPage = nullptr;
    CRankMemberListMgr* memberListPage = nullptr;
    CRankManager_2* formationPage = nullptr;
    CGuildManager_2* guildManagerPage = nullptr;
    CGuildHelp_2* helpPage = nullptr;
    CUIChildDlg* expelDialog = nullptr;
    int expelMemberId = 0;
};
