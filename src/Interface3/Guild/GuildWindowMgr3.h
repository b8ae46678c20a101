#pragma once
// Window 287, laid out by "Guild_Mgr_Z.ui" (which holds no control): the guild screens of the older
// guild messages (group 0x21). It owns four pages (members 288, messages 291, guild skills 294, help
// 295), shows one of them and routes input, update and drawing to it; moving it moves them all. A
// player without a guild sees only the help page.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/Guild/UIGuildMsgManager.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class CUIGuildMemberMgr;
class CUIGuildSkill;
class CUIGuildHelp;

class CGuildWindowMgr3 : public CUIBase, public UIWindowGroup, public screens::ModelListener, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kGuildWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    enum PageId { kMemberPage = 288, kMessagePage = 291, kSkillPage = 294, kHelpPage = 295 };
    static constexpr int kNoGuildText = 1015, kNoSkillPageText = 106;

    explicit CGuildWindowMgr3(CUIMgr* manager);
    ~CGuildWindowMgr3() override;
    CUIMgr* GetManager() const { return windowMgr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    // The skill page only with content switch 102 (else text 106 and no change); without a guild
    // always the help page.
    void ShowPage(int pageId);
    void MoveTo(int x, int y);
    void MoveGroup(int x, int y) { MoveTo(x, y); }
    // Entry points of the 0x21xx member answers: a member left; the member table changed (captions,
    // chart, list and free right slots again); the player left or lost the guild; a rights change
    // was refused (the master page's editor reloads).
    void RemoveMember(int memberId);
    void RefreshMembers();
    void ClearMembers();
    void ReloadMemberRights();

    CUIBase* GetCurrentPage() const { return currentPage; }
    int HasGuildFlag() const { return hasGuild; }
    CUIGuildMemberMgr* GetMemberPage() const { return memberPage; }
    CUIGuildSkill* GetSkillPage() const { return skillPage; }
    CUIGuildHelp* GetHelpPage() const { return helpPage; }

    // The skill page takes the guild's name, points and skill states again.
    void RefreshSkillPage();
    // The message page (page 291).
    CUIGuildMsgManager& GetMsgManager() { return *messagePage; }
    int AnswerModel(int question) const override {
        return question == screens::kAskDonationItems && messagePage && messagePage->CountDonationItems() != 0;
    }

private:
    CUIMgr* windowMgr;
    CUIBase* currentPage = nullptr;
    int hasGuild = 1;
    CUIGuildMemberMgr* memberPage = nullptr;
    CUIGuildMsgManager* messagePage = nullptr;
    CUIGuildSkill* skillPage = nullptr;
    CUIGuildHelp* helpPage = nullptr;
};
