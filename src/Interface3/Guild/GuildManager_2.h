#pragma once
// Page 125 of guild window 18, laid out by "Guild_Guild_Z.ui" (10 controls): the guild information
// page. It shows the guild name and two tab areas (the guild information tab 224 or the alliance tab
// 225 above, the grade authority tab 226 or the member authority tab 227 below), opens the notice box
// and runs the guild name, disband and leave questions. Everything it shows lives in the guild model.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CGuildWindowMgr2;
class CGuildManager_2;
class CGuildMemberAuthorityTab_2;
class CUIChildDlg;

// The guild information tab (224, "Guild_Guild_Tab1_Z.ui", 7 controls): 0 alliance tab, 1 notice area,
// 2 guild name, 3 ally name, 4 master name, 5 member count, 6 edit the notice.
class CGuildInfoTab_2 : public CUIBase {
public:
    static constexpr int kWindowId = 224;
    static constexpr int kControlCount = 7;
    explicit CGuildInfoTab_2(CGuildManager_2* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildManager_2* m_owner;
};

// The alliance tab (225, "Guild_Guild_Tab2_Z.ui", 6 controls): 0 information tab, 1 notice area,
// 2 ally name, 3 ally master, 4 ally member count, 5 edit the ally notice.
class CAllianceInfoTab_2 : public CUIBase {
public:
    static constexpr int kWindowId = 225;
    static constexpr int kControlCount = 6;
    explicit CAllianceInfoTab_2(CGuildManager_2* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildManager_2* m_owner;
};

// The grade authority tab (226, "Guild_Guild_Tab3_Z.ui", 15 controls): 0-4 grades 5 down to 1, 5-9
// the authorities of the chosen grade (display only), 10 member authority tab, 11 apply the guild
// rate, 12 plus, 13 minus, 14 the rate.
class CGuildGradeAuthorityTab_2 : public CUIBase {
public:
    static constexpr int kWindowId = 226;
    static constexpr int kControlCount = 15;
    enum Control { kFirstGrade = 0, kFirstBox = 5, kMemberTab = 10, kApply = 11, kPlus = 12, kMinus = 13, kRate = 14 };
    static constexpr int kRateMax = 5;
    explicit CGuildGradeAuthorityTab_2(CGuildManager_2* owner);
    // The five boxes for a grade (1-5; any other leaves them clear), all disabled.
    void ShowGradeAuthorities(int grade);
    int GetEditedRate() const { return m_rate; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildManager_2* m_owner;
    int m_rate = 0;
};

// The notice box ("Guild_Messege.ui", 3 controls: 0 OK, 1 Cancel, 2 the text): its window id is the
// id of the tab that opened it, which decides the request (224 0x1C0B, 225 0x1C0C).
class CGuildInfoMsgBox_2 : public CUIBase {
public:
    static constexpr int kControlCount = 3;
    static constexpr int kInputMax = 160;
    CGuildInfoMsgBox_2(int tabId, CGuildManager_2* owner);
    // Sends the typed notice (at most 100 bytes, cut on a character boundary); false when it did not.
    bool SendNotice();
    void SetText(const char* text);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CGuildManager_2* m_owner;
};

class CGuildManager_2 : public CUIBase {
public:
    static constexpr int kWindowId = 125;
    static constexpr int kControlCount = 10;
    enum Control {
        kTitle = 0, kClose = 1, kGuildName = 2, kFormationTab = 3, kMemberListTab = 4, kLeave = 5, kNameDialog = 6,
        kDisband = 7, kHelpTab = 8, kGuildWar = 9,
    };
    static constexpr int kNameMax = 20, kNoticeMax = 100;
    static constexpr int kInfoAnswerSize = 168;

    explicit CGuildManager_2(CGuildWindowMgr2* owner);
    ~CGuildManager_2() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    // 224/225 the upper area, 226/227 the lower one; other ids do nothing.
    void SwitchTab(int tabId);
    void ShowTab(int tabId) { SwitchTab(tabId); }
    void OpenNoticeBox();
    void CloseNoticeBox();
    void OpenNameDialog();
    void OpenNameConfirm();
    void OpenDisbandConfirm();
    // A 0x1C03 record of result 0 (kind 0 own guild, 1 the ally) into the guild model.
    void OnGuildInfo(const uint8_t* answer);
    // A 0x1C0D record for the member authority tab.
    void OnMemberAuthority(const uint8_t* answer);

    CGuildWindowMgr2* GetOwner() const { return m_owner; }
    CUIBase* GetUpperTab() const { return m_upperTab; }
    CUIBase* GetLowerTab() const { return m_lowerTab; }
    CGuildInfoTab_2* GetInfoTab() const { return m_infoTab; }
    CAllianceInfoTab_2* GetAllianceTab() const { return m_allianceTab; }
    CGuildGradeAuthorityTab_2* GetGradeTab() const { return m_gradeTab; }
    CGuildMemberAuthorityTab_2* GetMemberTab() const { return m_memberTab; }
    CGuildInfoMsgBox_2* GetNoticeBox() const { return m_noticeBox; }
    CUIChildDlg* GetNameDialog() const { return m_nameDialog; }
    CUIChildDlg* GetNameConfirm() const { return m_nameConfirm; }
    CUIChildDlg* GetDisbandConfirm() const { return m_disbandConfirm; }
    const std::string& GetTypedName() const { return m_typedName; }

private:
    CUIChildDlg* MakeDialog(CUIChildDlg*& slot, int textId, bool withEdit);
    static void CloseDialog(CUIChildDlg*& slot);
    void SendTypedName();

    CGuildWindowMgr2* m_owner;
    int m_dragX = 0, m_dragY = 0;
    CUIChildDlg* m_nameDialog = nullptr;
    CUIChildDlg* m_nameConfirm = nullptr;
    CUIChildDlg* m_disbandConfirm = nullptr;
    CUIBase* m_upperTab = nullptr;
    CUIBase* m_lowerTab = nullptr;
    CGuildInfoMsgBox_2* m_noticeBox = nullptr;
    CGuildInfoTab_2* m_infoTab = nullptr;
    CAllianceInfoTab_2* m_allianceTab = nullptr;
    CGuildGradeAuthorityTab_2* m_gradeTab = nullptr;
    CGuildMemberAuthorityTab_2* m_memberTab = nullptr;
    std::string m_typedName;
};
