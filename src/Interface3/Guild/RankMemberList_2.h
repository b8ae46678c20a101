#pragma once
// The two rank member lists of the member list page (124) of guild window 18: the guild member list
// (128, "GuildMember_Z.ui", from the guild model's rankMemberList) and the other member list (129,
// "GuildMember_2_Z.ui", from otherRankMemberList, for the guild master only). One row a member:
// name, class, level, rank figure and grade; offline members only while box 20 is checked. The rows
// keep the member's character id, never a pointer into the model: a paged answer empties the model
// list before its last page refreshes the rows, and a row must then reach nothing that is gone.
#include "Interface/UIBase.h"
#include "Guild/GuildDataManager.h"

#include <cstdint>
#include <list>

class CRankMemberListMgr;

class CRankListWindow : public CUIBase {
public:
    static constexpr int kOnlineColour = 13, kOfflineColour = 35;
    static constexpr int kHigherGradeRefusal = 58, kLowerGradeRefusal = 59;
    enum Control {
        kTitle = 0, kClose = 1, kGuildName = 2, kFormationTab = 3, kGuildManagerTab = 4, kWhisper = 5, kInvite = 6,
        kRefresh = 7, kGradeUp = 8, kGradeDown = 9, kCounts = 10, kList = 11, kHelpTab = 12, kFirstHeader = 13,
        kExpel = 18, kOtherList = 19, kShowOffline = 20,
    };

    // The rows again from the model, with its total and count.
    void Refresh();
    // The model record of the selected row; null when none is selected or the member is gone.
    GuildListMember* SelectedMember() const;
    // The first record with the id takes the grade; the first row showing its name shows it too.
    void SetMemberGrade(int memberId, int grade);
    int ListTotal() const { return listTotal; }
    int ListCount() const { return listCount; }

    bool OnLButtonDown() override { return PressAndStartDrag(dragOffset[0], dragOffset[1]); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

protected:
    CRankListWindow(int windowId, const char* layout, CRankMemberListMgr* owner);
    virtual std::list<GuildListMember>* ModelList() const = 0;
    virtual void TakeCounts() = 0;
    // The buttons the two lists treat differently; false when the release is not handled.
    virtual bool OnOwnButton(int index, bool& answer) = 0;
    static bool IsOwnGuildMaster();
    static uint32_t OwnCharacterId();
    void EnableControl(int index, bool on);

    CRankMemberListMgr* owner;
    int dragOffset[2] = {0, 0};
    int listTotal = 0;
    int listCount = 0;

private:
    // The selected member's grade goes up or down by its request, when the player's grade is above it.
    void AskGradeChange(int (*send)(uint32_t), int refusal);
};

class CRankMemberList_2 : public CRankListWindow {
public:
    static constexpr int kWindowId = 128;
    explicit CRankMemberList_2(CRankMemberListMgr* owner);
    void Activate() override;

protected:
    std::list<GuildListMember>* ModelList() const override;
    void TakeCounts() override;
    bool OnOwnButton(int index, bool& answer) override;

private:
    void RequestList();
};
