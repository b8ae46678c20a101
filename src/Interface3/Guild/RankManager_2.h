#pragma once
// Page 123 of guild window 18, laid out by "GuildFormation_Z.ui": the guild formation. The server
// answers a formation request about one member with the chain of the member's superiors from the
// top down, the member and the member's direct subordinates. The page keeps two such answers, the
// one holding the local player (own chain) and the last one that does not (other chain), lays them
// on a grid of 11 rows by 10 columns (column 4 the spine, subordinates to its left, the other
// chain's branch to its right) and draws the grid as boxes joined by connector lines inside a
// scrollable area. From it the player asks for formations, selects and expels a subordinate,
// invites the current target, leaves the guild and switches pages.
#include "Interface/UIBase.h"
#include "Guild/GuildDataManager.h"

#include <cstdint>
#include <list>
#include <string>

class CGuildWindowMgr2;
class CGuildMasterBox;
class CGuildMemberBox;
class CUIChildDlg;

class CRankManager_2 : public CUIBase {
public:
    static constexpr int kWindowId = 123;
    static constexpr int kRows = 11, kColumns = 10, kSpine = 4;
    static constexpr int kAnswerSize = 483, kEntriesMax = 14;
    static constexpr int kExpelText = 7557, kNameText = 7558, kBadNameText = 60000;
    static constexpr int kNoSelectionResult = 56;
    static constexpr uint32_t kOnlineColour = 0xFFFFFFFFu, kOfflineColour = 0xFF909090u;
    enum Control {
        kTitle = 0, kClose = 1, kGuildName = 2, kMemberListTab = 3, kGuildManagerTab = 4, kLayOutAgain = 5,
        kRefresh = 6, kFindByName = 7, kInvite = 8, kLeave = 9, kExpel = 10, kRowBar = 11, kColumnBar = 12,
        kLineV = 13, kLineH = 14, kStub = 15, kChartArea = 16, kHelpTab = 17,
    };
    using Chain = std::list<GuildListMember*>;

    explicit CRankManager_2(CGuildWindowMgr2* owner);
    ~CRankManager_2() override;

    // ---- the formation (answers whose result byte is 0, kAnswerSize bytes) ----
    void LoadFormation(const uint8_t* answer);
    void LoadFormationByName(const uint8_t* answer);
    bool ContainsOwnCharacter(const uint8_t* answer) const;
    void RebuildGrid();
    void UpdateScrollBars();
    GuildListMember* FindNode(uint32_t id) const;
    static bool ChainHasNode(const Chain& chain, uint32_t id);
    static void DeleteNodes(Chain& chain);
    void ClearChains();
    void ResetMaster();
    bool IsMarked(int row, int column) const {
        return row >= 0 && row < kRows && column >= 0 && column < kColumns && grid[row + kRows * column] != 0;
    }

    // The walk of drawing and clicking: every marked cell from row vPos down, columns 0..9, with
    // the node it receives (null when the cursors are spent).
    struct CellCursors;
    void PrepareCursors(CellCursors& cursors, int vPos) const;
    GuildListMember* NextNodeForCell(CellCursors& cursors, int row, int column);

    // ---- the window ----
    void DrawChart();
    void OnChartClick();
    void AskExpelSelected();
    void AskMemberName();
    // "%s (Lv:%d)", "%s (Lv:?)" or the bare name, and "Rank:%d (%d)".
    static std::string NameLine(const GuildListMember& node);
    static std::string RankLine(const GuildListMember& node);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    const Chain& OwnChain() const { return ownChain; }
    const Chain& OtherChain() const { return otherChain; }
    const GuildListMember& Master() const { return master; }
    uint32_t SelectedId() const { return selectedId; }
    void Select(uint32_t id) { selectedId = id; }
    CUIChildDlg* ExpelDialog() const { return expelDialog; }
    CUIChildDlg* NameDialog() const { return nameDialog; }
    CGuildMasterBox* MasterBox() const { return masterBox; }
    CGuildMemberBox* MemberBox() const { return memberBox; }
    int ColumnGap() const { return columnGap; }
    int RowGap() const { return rowGap; }
    int RowPitch() const;
    int ColumnPitch() const;
    // The screen place of a cell with the scroll bars' positions.
    void CellPlace(int row, int column, int& x, int& y) const;
    int RowPosition() const;
    int ColumnPosition() const;

    struct CellCursors {
        Chain::const_iterator own, ownEnd, other, otherEnd;
        bool masterInRowZero = false;
    };

private:
    void Load(const uint8_t* answer, bool withLevel);
    void TakeOwnKey();
    void CloseDialog(CUIChildDlg*& dialog);
    void ChartArea(int& x, int& y, int& w, int& h) const;
    void FillBoxLines(CUIBase& box, int nameControl, int rankControl, const GuildListMember* node);
    void DrawConnectors(int row, int column, int x, int y);

    CGuildWindowMgr2* m_owner;
    int m_dragX = 0, m_dragY = 0;
    int columnGap = 0, rowGap = 0;
    CUIChildDlg* expelDialog = nullptr;
    CUIChildDlg* nameDialog = nullptr;
    uint8_t grid[kRows * kColumns] = {};
    Chain ownChain, otherChain;
    uint32_t ownKey[2] = {0, 0};  // the local player's type word and character id
    uint32_t selectedId = 0;
    CGuildMasterBox* masterBox = nullptr;
    CGuildMemberBox* memberBox = nullptr;
    GuildListMember master;
};
