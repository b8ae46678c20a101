#pragma once
// The two pages of the member tab (288): the member list page 289 ("Guild_1_1.ui", 69 controls) and
// the master page 290 ("Guild_1_2.ui", 84 controls). Both show the guild name, the member counts and
// the chart view, start the master's named-member and disband requests and the leave question, and
// look after the member tab's three child dialogs every frame. The member page lists the members
// (sorted by its column, offline ones optional), finds one by name and lets a member with the
// arranging right carry one onto the chart; the master page edits a member's rights and grade.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIGuildMemberMgr;
class CUIControlBase;
class CUIControlListBox;
struct GuildMemberInfo;
namespace gfx { class Texture; }

// What both pages share; the control indexes differ and come from the page.
class CUIGuildMemberPageBase : public CUIBase {
public:
    enum CommonControl {
        kTitle = 0, kClose = 1, kGuildName = 2, kFirstTab = 3, kNameDialogButton = 6, kLeave = 7, kDisband = 8,
        kChartArea = 9, kOtherPage = 10,
    };
    static constexpr int kNameMax = 20, kInputMax = 160;
    static constexpr int kNotMasterNameText = 7737, kNotMasterDisbandText = 7738, kMasterLeaveText = 7739;
    static constexpr int kNoPlaceText = 17;

    struct Indexes {
        int nameEdit, count, firstDetail, firstRankLabel, ownPlace, notAvailable1, notAvailable2, linkView;
        int otherPage;         // window id shown by control 10
        int noOwnPlaceText;    // own place without a place
        int unknownNameText;   // the confirmed name is nobody's
    };
    CUIGuildMemberPageBase(int windowId, const char* layout, size_t controls, const Indexes& indexes,
                           CUIGuildMemberMgr* manager);

    void SetGuildName(const std::string& text);
    void SetMemberCount(int online, int ranked);
    void SetDetailTexts(int box, const std::string& name, const std::string& rankText);
    // Ten labels from r downwards: "%s %d" (0 shows 1), negative values "...".
    void SetRankLabels(int rank);
    void SetNameInput(const std::string& text);
    std::string GetNameInput() const;
    const CUIControlBase* GetChartArea() const { return GetControl(kChartArea); }
    CUIGuildMemberMgr* GetManager() const { return m_manager; }
    const std::string& GetTypedName() const { return m_typedName; }
    // The own entry's place becomes the current node (text when the player has none).
    void ShowOwnPlace();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void SetRect(int x, int y, int, int) override { SetPosition(x, y); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    bool HitTest() override { return IsMouseInRect(); }

protected:
    // A control of the page's own took the release; false lets the common buttons decide.
    virtual bool OnPageButton(int index) = 0;
    virtual bool IsMasterPage() const = 0;
    // Images, chart view, controls but those skipped, then the member tab's dialogs.
    void ShowPage(bool (*skip)(int index));
    void Post(int textId) const;
    void SendNamedMember();

    CUIGuildMemberMgr* m_manager;
    Indexes m_indexes;
    int m_dragX = 0, m_dragY = 0;
    bool m_titleHeld = false;
    std::string m_typedName;
};

class CUIGuildMember : public CUIGuildMemberPageBase {
public:
    static constexpr int kWindowId = 289;
    static constexpr size_t kControlCount = 69;
    enum Control {
        kColumnCombo = 11, kRefresh = 12, kShowOffline = 13, kFind = 14, kNameEdit = 15, kCount = 16, kList = 17,
        kDragLabel = 18, kOwnPlace = 20, kFirstDot = 23, kCurrentMarker = 37, kFirstRankBox = 38, kFirstDetail = 48,
        kFirstRankLabel = 56, kEmptyBox = 66, kSelectionMarker = 67, kLinkView = 68,
    };
    static constexpr int kColumnTexts[6] = {3021, 3048, 3049, 3050, 3051, 3052};
    static constexpr int kColumnWidth = 128, kPlacedColour = 17, kUnplacedColour = 13;

    explicit CUIGuildMember(CUIGuildMemberMgr* manager);

    void ClearList();
    void RefreshList();
    void ShowMemberFirst(const GuildMemberInfo& entry);
    // Chooses list column k: the same column again reverses the order.
    void ChooseColumn(int column);
    void SortList();
    static bool CompareMembers(const GuildMemberInfo& a, const GuildMemberInfo& b);
    void RemoveMember(uint32_t characterId);
    void FindByName();
    void SetShowOffline(bool on);
    // A click on a list row: the name goes to the edit box; with the arranging right the cursor
    // carries the member.
    void PickRow(int row);
    // Any button release ends a drag from the list, whichever window took it.
    void EndDrag() { m_dragging = false; }
    bool GetShowOffline() const { return m_showOffline; }
    // Image textures of the chart view: dots 0..9 and the marker (10); boxes 0..9, empty (10),
    // selection (11). Null when the control is missing.
    gfx::Texture* GetRankDotImage(int i) const;
    gfx::Texture* GetRankBoxImage(int i) const;
    // The row's second cell for the current column.
    // The width of the list's second column (the chosen value's).
    static int SecondColumnWidth(const CUIControlListBox& list);
    static std::string ColumnCell(const GuildMemberInfo& member, int column);

    // One sort state for every member list page.
    static inline int s_sortColumn = 0;
    static inline bool s_ascending = true;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;

protected:
    bool OnPageButton(int index) override;
    bool IsMasterPage() const override { return false; }

private:
    void AddRow(const GuildMemberInfo& member);
    bool PassesFilter(const GuildMemberInfo& member) const { return member.online || m_showOffline; }
    void OnListClick();
    bool m_showOffline = true;
    bool m_dragging = false;
    int m_lastRow = -1;
};

class CUIGuildMaster : public CUIGuildMemberPageBase {
public:
    static constexpr int kWindowId = 290;
    static constexpr size_t kControlCount = 84;
    enum Control {
        kLoad = 11, kNameEdit = 12, kCount = 13, kOwnPlace = 16, kLoadedName = 33, kFirstRight = 34,
        kFirstGrade = 39, kFreeArranging = 49, kFreeBroadcast = 50, kApply = 51, kFirstDetail = 63,
        kFirstRankLabel = 71, kLinkView = 83,
    };
    static constexpr uint8_t kRightBits[5] = {0x20, 0x04, 0x40, 0x02, 0x80};
    static constexpr int kUnknownMemberText = 7645, kNotMasterText = 61021;

    explicit CUIGuildMaster(CUIGuildMemberMgr* manager);

    void LoadMember();
    void CountFreeSlots();
    int GetFreeArranging() const { return m_freeArranging; }
    int GetFreeBroadcast() const { return m_freeBroadcast; }
    uint32_t GetLoadedMember() const { return m_loaded; }
    uint8_t RightsByte() const;
    int GetSelectedGrade() const { return m_grade; }

    void Show() override;

protected:
    bool OnPageButton(int index) override;
    bool IsMasterPage() const override { return true; }

private:
    void SetCheck(int index, bool on);
    void ClearEditor();
    uint32_t m_loaded = 0;  // the loaded member's character id, 0 for none
    bool m_rights[5] = {};
    int m_grade = 0;
    int m_freeArranging = 5, m_freeBroadcast = 9;
};
