#pragma once
// Page 294 of guild window 287, laid out by "Guild_3_new.ui" (39 controls): the guild skill tree. 68
// icons ("Guild_3_a.ui") laid out by the guild level that opens each skill (levels 2-10, five rows
// shown, scrolled), the guild's points and skill points for the master, the held count out of eight,
// the reset question and the help and point purchase windows. The master learns and uses guild
// skills through the icons; everybody reads a skill's explanation.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>

class CGuildWindowMgr3;
class CUIGuildSkill;

class CUIGuildSkillIcon : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr int kControlCount = 3;
    enum Control { kPicture = 0, kUpgrade = 1, kLearn = 2 };
    enum State { kNotHeld = 0, kHeld = 1, kUsable = 2 };

    CUIGuildSkillIcon(CUIGuildSkill* owner, int level, int connector, uint16_t kind);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool HitTest() override { return IsOpenable() && CUIBase::HitTest(); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // Whether the skill may be learned or used with the content switches of this service.
    bool IsUsable() const;
    void AskLearn();
    void ShowCannotLearn();
    void Draw();

    int GetLevel() const { return m_level; }
    int GetConnector() const { return m_connector; }
    uint16_t GetKind() const { return m_kind; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

private:
    bool Ignored() const;
    void DrawConnectors();

    CUIGuildSkill* m_owner;
    int m_level, m_connector;
    uint16_t m_kind;
    int m_state = kNotHeld;
    bool m_hover = false;
    bool m_shown = false;
};

class CUIGuildSkill : public CUIBase {
public:
    static constexpr int kWindowId = 294;
    static constexpr int kControlCount = 39;
    static constexpr int kIconCount = 68, kTreeRows = 50, kRowCount = 9, kVisibleRows = 5, kRowStep = 68;
    enum Control {
        kTitle = 0, kClose = 1, kGuildName = 2, kMemberTab = 3, kMessageTab = 4, kHelpTab = 5, kScroll = 6,
        kSkillPoints = 7, kReset = 8, kLabelArea = 9, kTreeArea = 10, kSideArea = 11, kFirstPiece = 12,
        kFirstRowLabel = 20, kGuildPoints = 29, kHelp = 30, kRowBand = 33, kHeldCount = 34, kHeldMark = 35,
        kHeldAnchor = 36, kSkillPointBuy = 37, kGuildPointBuy = 38,
    };
    // Message box kinds of the page: reset, learn, cannot learn.
    enum Box { kResetBox = 48, kLearnBox = 47, kCannotLearnBox = 9 };
    struct Row {
        int level, connector;
        uint16_t kind;
    };
    static const Row kSkillTable[kIconCount];

    explicit CUIGuildSkill(CGuildWindowMgr3* owner);
    ~CUIGuildSkill() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    void Refresh();
    void ShowSkillPoints();
    void ShowGuildPoints();
    void RefreshStates();
    void AskResetSkills();
    void LayoutRows();
    // The guild skills the player holds, not counting the side columns' kinds ("%d/8").
    int CountHeldSkills() const;
    static bool IsMaster();
    static bool IsBoxOpen();

    CUIGuildSkillIcon* GetIcon(int index) const {
        return index >= 0 && index < kIconCount ? m_icons[size_t(index)] : nullptr;
    }
    int GetFirstVisibleRow() const { return m_firstRow; }
    CGuildWindowMgr3* GetOwner() const { return m_owner; }
    int GetShownSkillPoints() const { return m_shownSkillPoints; }
    int GetShownGuildPoints() const { return m_shownGuildPoints; }

private:
    void Layout();
    int ScrollPosition() const;

    CGuildWindowMgr3* m_owner;
    bool m_ready = false;
    std::array<CUIGuildSkillIcon*, kIconCount> m_icons{};
    int m_firstRow = 0;
    int m_dragX = 0, m_dragY = 0;
    std::array<int, kRowCount> m_rowOffsets{};
    int m_iconWidth = 32, m_iconHeight = 44;
    int m_shownSkillPoints = 0, m_shownGuildPoints = -1;
};
