#pragma once
// Page 288 of guild window 287: the member tab. It owns the member list page (289) and the master
// page (290), shows one of them, and keeps the guild's organisation chart: a heap-ordered binary tree
// of 1023 nodes in 10 levels, which member sits on which node, every placed member's chart rank, the
// captions of the 1023 node boxes, the chart view drawn into the pages, the chart link view of window
// 320 and the three child dialogs of the pages' requests.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGuildWindowMgr3;
class CUIGuildMember;
class CUIGuildMaster;
class CUIChildDlg;
class CUIControlBase;
class CUIControlEditBox;
class CUIControlScrollBar;
class CUINewGuildRightMenu;
struct GuildMemberInfo;

class CUIGuildMemberMgr : public CUIBase {
public:
    static constexpr int kWindowId = 288;
    static constexpr int kNodeCount = 1023, kLevels = 10, kNoNode = -2;
    // Link view: seven boxes a line, 41 pixels a line, 153 lines; the bar shows ten.
    static constexpr int kLinkColumns = 7, kLinkLineHeight = 41, kLinkColumnWidth = 96;
    static constexpr int kLinkBarTotal = 154, kLinkBarPage = 10;
    static constexpr int kRankText = 3048, kNotAvailableText = 1905208;
    static constexpr int kTierRangeText = 1905216, kPositionRangeText = 1905217;
    static constexpr int kMasterDropText = 7713, kPlacedDropText = 7714, kTakeOffText = 7743;
    static constexpr int kTakeOffBox = 43;
    static constexpr uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xFF7F7F7F;

    explicit CUIGuildMemberMgr(CGuildWindowMgr3* owner);
    ~CUIGuildMemberMgr() override;

    // ---------------------------------------------------------------- chart maths
    // Node of (level 1..10, 0-based position); kNoNode when the position is outside the level.
    static int GetNodeIndex(int level, int position0);
    // Level and 0-based position of a node 0..1022; false for other nodes.
    static bool GetNodePlace(int node, int& level, int& position0);
    static int LevelOfNode(int node);
    // Both children, -1 each where the node has none.
    static void GetChildNodes(int node, int& left, int& right);
    static int GetParentNode(int node) { return node > 0 && node < kNodeCount ? (node - 1) / 2 : -1; }
    // The node's row in the depth-first preorder of the whole tree.
    static int GetNodeRow(int node);
    static int TierOfLevel(int level) { return 11 - level; }
    // A member's received place as a node; kNoNode when it is no place of the chart.
    static int NodeOfMember(const GuildMemberInfo& member);
    // Threshold value of a level 2..10 (0 for others), kept as data.
    static int ThresholdOfLevel(int level);

    // ---------------------------------------------------------------- the chart
    void RebuildNodeTable();
    int GetChartRank(int node) const;
    void RefreshChart();
    void ResetNodeCaptions();
    void ClearNodeCaptions();
    // The old node's captions emptied when a member leaves that place.
    void ClearNodeCaption(int node);
    const GuildMemberInfo* NodeMember(int node) const;
    CUIBase* GetNodeBox(int node) const { return node >= 0 && node < kNodeCount ? m_boxes[size_t(node)] : nullptr; }
    int GetSearchNode() const { return m_searchNode; }
    void SetSearchNode(int node) { m_searchNode = node; }
    int GetCurrentNode() const { return m_currentNode; }
    void SetCurrentNode(int node) { m_currentNode = node; }
    struct Point {
        int x, y;
    };
    const Point& GetDotPosition(int node) const { return m_dots[size_t(node)]; }
    static constexpr std::array<Point, 4> kDetailBoxes{{{95, 62}, {95, 139}, {24, 249}, {166, 249}}};
    // The parent, the node, its left and right child (-1 or kNoNode where there is none).
    std::array<int, 4> DetailNodes() const;

    // ---------------------------------------------------------------- pages and dialogs
    void ShowPage(int windowId);
    CUIBase* GetCurrentPage() const { return m_currentPage; }
    CUIGuildMember* GetMemberPage() const { return m_memberPage; }
    CUIGuildMaster* GetMasterPage() const { return m_masterPage; }
    CGuildWindowMgr3* GetOwner() const { return m_owner; }
    void OpenNameDialog();
    void OpenNameConfirm();
    void OpenDisbandConfirm();
    void CloseNameDialog() { CloseDialog(m_nameDialog); }
    void CloseNameConfirm() { CloseDialog(m_nameConfirm); }
    void CloseDisbandConfirm() { CloseDialog(m_disbandConfirm); }
    CUIChildDlg* GetNameDialog() const { return m_nameDialog; }
    CUIChildDlg* GetNameConfirm() const { return m_nameConfirm; }
    CUIChildDlg* GetDisbandConfirm() const { return m_disbandConfirm; }
    // The first open dialog (the three are modal for both pages), null when none.
    CUIChildDlg* OpenDialog() const;
    void ShowDialogs();
    void RefreshMemberList();
    void RemoveMember(uint32_t characterId);
    void ClearMemberList();
    void ReloadMemberRights();
    void CountFreeSlots();
    static void ShowNotAvailable();

    // ---------------------------------------------------------------- chart view and clicks
    void DrawChart(const CUIControlBase* area);
    bool OnChartClick();
    bool AskRemoveFromChartAt();
    bool OpenMemberMenuAt();
    CUINewGuildRightMenu* GetMemberMenu() const { return m_menu; }
    CUIBase* GetOpenPopup() const { return m_popup; }
    void ClosePopup() { m_popup = nullptr; }
    void ScrollToNode(int node, CUIControlScrollBar* horizontal, CUIControlScrollBar* vertical) const;
    void FindNodePosition(CUIControlEditBox* tierEdit, CUIControlEditBox* positionEdit);

    // ---------------------------------------------------------------- link view (window 320)
    struct LinkRow {
        int node = 0, x = 0, y = 0;
        bool hasMember = false;
        int rank = 0;
        std::string name, rankText;  // copies: a member who leaves leaves nothing dangling
    };
    void InitLinkView(CUIControlScrollBar* bar, const CUIControlBase* area);
    void BuildLinkRows();
    void DrawLinkView(const CUIControlBase* area, const CUIControlBase* labelArea, const CUIControlScrollBar* bar);
    bool HitLinkNode(int x, int y, const UIClipRect& area, const CUIControlScrollBar* bar);
    void SelectLinkNode(int node);
    // The bar's line for a node (the first node of levels 2.. gives the last line of the level above).
    static int LinkLineOfNode(int node);
    void ScrollLinkTo(int node, CUIControlScrollBar* bar) const;
    const std::vector<LinkRow>& GetLinkRows() const { return m_linkRows; }
    const std::array<int, 3>& GetLinkSelection() const { return m_linkSelection; }

    // ---------------------------------------------------------------- chart helpers of the boxes
    // 0x2111 {character id, level, slot}; level and slot 0 take the member off the chart.
    static bool SendPlace(uint32_t characterId, int level, int slot);
    // The carried member dropped on a place: the master gives 7713, a member placed below level 1 at
    // a slot above 1 gives 7714, anyone else is sent to the place. The carried member is dropped.
    static void DropCarriedOn(int level, int slot);
    static GuildMemberInfo* CarriedMember();
    static void Carry(const GuildMemberInfo* member);
    // Message box 43 for the member (OK takes him off the chart).
    static void AskTakeOff(const GuildMemberInfo& member);
    // A one-to-one chat with the named member; false when window 25 does not exist.
    static bool OpenChatWith(const std::string& name);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

private:
    static void CloseDialog(CUIChildDlg*& slot);
    CUIChildDlg* MakeDialog(CUIChildDlg*& slot, int textId, bool withEdit);
    void LayoutNodeBoxes();
    void BuildDotLayout();
    void SetRankLabelsOfPages(int rank);
    void SetDetailTextsOfPages(int box, const std::string& name, const std::string& rankText);
    // The detail box under the cursor (0..3), -1 when none; the chart area of the member page decides.
    int DetailBoxAtCursor() const;
    bool PopupTakes(bool taken);

    CGuildWindowMgr3* m_owner;
    CUIGuildMaster* m_masterPage = nullptr;
    CUIGuildMember* m_memberPage = nullptr;
    CUIBase* m_currentPage = nullptr;
    int m_xStep = 50, m_rowStep = 0;
    int m_originX = 0, m_originY = 0;
    CUIChildDlg* m_nameDialog = nullptr;
    CUIChildDlg* m_nameConfirm = nullptr;
    CUIChildDlg* m_disbandConfirm = nullptr;
    std::vector<CUIBase*> m_boxes;
    int m_searchNode = -1, m_currentNode = 0;
    CUIBase* m_popup = nullptr;
    CUINewGuildRightMenu* m_menu = nullptr;
    // Node table: the member's index in the model's member table and his character id, checked on
    // every read, so a table changed since the last rebuild never gives a wrong or dangling entry.
    struct NodeEntry {
        int index = -1;
        uint32_t characterId = 0;
    };
    std::vector<NodeEntry> m_nodes;
    std::vector<Point> m_dots;
    std::vector<LinkRow> m_linkRows;
    std::array<int, 3> m_linkSelection{{0, 1, 2}};
    std::vector<Point> m_levelLabels;
};
