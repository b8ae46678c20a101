/*
 * Draws a guild formation as a chart of boxes and handles the clicks on it. Load turns an answer
 * into linked nodes in ownChain or otherChain, RebuildGrid derives from both which cells are
 * occupied, and drawing and clicks walk the marked cells while PrepareCursors and NextNodeForCell
 * deal the nodes out to them. The grid holds no node, so chains and grid must change together: a
 * change to a chain is followed by RebuildGrid before the next walk. One master box and one member
 * box serve every cell in turn. Update sends what the two dialogs decide.
 */
#include "Interface3/Guild/RankManager_2.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "EntityObject/TargetSelect.h"
#include "Interface3/Guild/GuildMasterBox.h"
#include "Interface3/Guild/GuildMemberBox.h"
#include "Interface3/Guild/GuildWindowMgr2.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"
#include "Text/FontClass.h"
#include "app/base/BugReport.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Reads the low byte first: 34 12 00 00 gives 0x1234. Going byte by byte works at odd offsets such
// as 1 and 31, and the casts keep a high top byte from being shifted into a sign bit.
uint32_t FormationU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Offsets into the answer. The subject and the master have 30 bytes each, byte 61 counts the
// ancestors and byte 62 the subordinates; the entries from 63 on hold the ancestors first, then
// the subordinates.
constexpr int kFormationSubject = 1, kFormationMaster = 31, kFormationCounts = 61, kFormationEntries = 63;

int FormationControlWidth(const CUIBase& window, int index) {
    const CUIControlBase* c = window.GetControl(index);
    return c ? c->GetWidth() : 0;
}

int FormationControlHeight(const CUIBase& window, int index) {
    const CUIControlBase* c = window.GetControl(index);
    return c ? c->GetHeight() : 0;
}

// A connector picture cut to a clip rectangle (the whole picture when it lies inside).
void DrawConnectorPiece(const CUIControlImage& image, int x, int y, const UIClipRect& clip) {
    DrawImageClipped(x, y, image.GetWidth(), image.GetHeight(), InterfaceImageTexture(image.GetImageId()), 0, 0, 0.0f,
                     0, &clip);
}

}  // namespace

CRankManager_2::CRankManager_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId), m_owner(owner) {
    TakeOwnKey();
    LoadLayout("GuildFormation_Z.ui");
    UpdateChildPositions();
    // Both boxes must exist before the gaps are computed and before RebuildGrid, whose scroll bar
    // update reads their heights.
    masterBox = new CGuildMasterBox();
    memberBox = new CGuildMemberBox();
    rowGap = FormationControlHeight(*this, kLineV) + FormationControlHeight(*this, kStub);
    // The box width taken off here is added again by ColumnPitch, so the pitch is the horizontal
    // line's width less the vertical line's. With widths 110, 4 and a box of 90 the gap is 16 and
    // the pitch 106: lines of neighbouring columns overlap by one line thickness. If either
    // picture is missing, the pitch is 0.
    columnGap = (GetControl(kLineH) && GetControl(kLineV) ? FormationControlWidth(*this, kLineH) - FormationControlWidth(*this, kLineV) : 0) -
                memberBox->GetWidth();
    ResetMaster();
    RebuildGrid();
}

CRankManager_2::~CRankManager_2() {
    CloseDialog(expelDialog);
    CloseDialog(nameDialog);
    ClearChains();
    delete masterBox;
    delete memberBox;
}

void CRankManager_2::TakeOwnKey() {
    // Without a player the old key stays as it is.
    if (CPlayer* player = g_pPlayerEntity) {
        ownKey[0] = player->GetTypeWord();
        ownKey[1] = player->GetCharacterId();
    }
}

// ---------------------------------------------------------------- the formation

bool CRankManager_2::ContainsOwnCharacter(const uint8_t* answer) const {
    const uint32_t own = ownKey[1];
    if (FormationU32(answer + kFormationSubject) == own) return true;
    // The two count bytes can add up to 510, so the sum is capped before it is used to index the
    // entries.
    const int entries = std::min(int(answer[kFormationCounts]) + int(answer[kFormationCounts + 1]), kEntriesMax);
    for (int i = 0; i < entries; ++i)
        if (FormationU32(answer + kFormationEntries + GuildListMember::kFormationEntrySize * i) == own) return true;
    return false;
}

void CRankManager_2::LoadFormation(const uint8_t* answer) { Load(answer, true); }

void CRankManager_2::LoadFormationByName(const uint8_t* answer) { Load(answer, false); }

void CRankManager_2::Load(const uint8_t* answer, bool withLevel) {
    const int ancestors = answer[kFormationCounts], subordinates = answer[kFormationCounts + 1];
    // The answer holds 14 entries; counts beyond them describe bytes that are not there.
    if (ancestors + subordinates > kEntriesMax) {
        char text[96];
        std::snprintf(text, sizeof(text), "formation counts %d + %d exceed %d entries", ancestors, subordinates,
                      kEntriesMax);
        SendBugReport(601, "guild formation", text);
        return;
    }
    // The constructor may have run without a player, so a key that is still zero is taken again
    // before it decides which chain is filled.
    if (ownKey[1] == 0) TakeOwnKey();
    const bool own = ContainsOwnCharacter(answer);
    // Only the chain the answer belongs to is replaced; the other stays and is laid out beside it.
    // The counts were tested before this, so a rejected answer leaves the whole chart untouched.
    Chain& target = own ? ownChain : otherChain;
    DeleteNodes(target);

    ResetMaster();
    if (FormationU32(answer + kFormationMaster) != 0) {
        // ResetMaster leaves the level alone, but the assignment from the parsed entry overwrites
        // it, so it is carried across by hand.
        const int32_t level = master.listValue1;
        master = GuildListMember::ParseFormationEntry(answer + kFormationMaster, withLevel);
        if (!withLevel) master.listValue1 = level;
    }

    GuildListMember* previous = nullptr;
    // Links each node under the one appended before it. Ancestors 7 and 9 with subject 12 become 7
    // > 9 > 12, each holding its superior's id and the id below it. The chain owns the nodes.
    auto append = [&](GuildListMember* node) {
        if (previous) {
            previous->childIds.push_back(node->characterId);
            node->parentId = previous->characterId;
        }
        target.push_back(node);
        previous = node;
    };
    const uint8_t* entries = answer + kFormationEntries;
    for (int i = 0; i < ancestors; ++i)
        append(new GuildListMember(
            GuildListMember::ParseFormationEntry(entries + GuildListMember::kFormationEntrySize * i, withLevel)));
    GuildListMember* subject = new GuildListMember(GuildListMember::ParseFormationEntry(answer + kFormationSubject, withLevel));
    append(subject);

    // A player without guild learns it from the own formation only: a look-up of another member
    // names that member's guild, not the player's.
    CPlayer* player = g_pPlayerEntity;
    if (own && player && player->GetGuildId() == 0) {
        uint32_t guild = 0;
        // The guild id is the character id at the top of the chain: 7 for the chain 7 > 9 > 12. A
        // subject without a superior but with subordinates is the top itself, and one with neither
        // sets the id to 0.
        if (subject->parentId != 0) guild = target.front()->characterId;
        else if (subordinates > 0) guild = subject->characterId;
        player->SetGuildId(guild);
        if (g_pGuildDataMgr) g_pGuildDataMgr->guildId = int32_t(guild);
    }

    for (int i = ancestors; i < ancestors + subordinates; ++i) {
        auto* node = new GuildListMember(
            GuildListMember::ParseFormationEntry(entries + GuildListMember::kFormationEntrySize * i, withLevel));
        // Subordinates all hang under the subject and not under each other. Their equal parentId
        // is what later tells PrepareCursors that they share a row.
        node->parentId = subject->characterId;
        subject->childIds.push_back(node->characterId);
        target.push_back(node);
    }

    // Has to follow the last append, as the marks are counted from childIds. It also drops the
    // selection, so no selected id outlives the chart it was made in.
    RebuildGrid();
    if (CUIControlBase* tab = GetControl(kGuildManagerTab)) tab->SetEnabled(g_pGuildDataMgr && g_pGuildDataMgr->HasGuild());
}

// The own chain is searched first, so a member present in both is found there. The separate master
// record is not searched.
GuildListMember* CRankManager_2::FindNode(uint32_t id) const {
    for (const Chain* chain : {&ownChain, &otherChain})
        for (GuildListMember* node : *chain)
            if (node->characterId == id) return node;
    return nullptr;
}

bool CRankManager_2::ChainHasNode(const Chain& chain, uint32_t id) {
    return std::any_of(chain.begin(), chain.end(), [id](const GuildListMember* n) { return n->characterId == id; });
}

void CRankManager_2::DeleteNodes(Chain& chain) {
    for (GuildListMember* node : chain) delete node;
    chain.clear();
}

void CRankManager_2::ClearChains() {
    DeleteNodes(ownChain);
    DeleteNodes(otherChain);
}

void CRankManager_2::ResetMaster() {
    // The level stays: an answer without levels keeps the one the master had.
    master.characterId = master.kindWord = 0;
    master.name.clear();
    master.listValue2 = master.rankExtra = 0;
    master.online = false;
    master.parentId = 0;
    master.childIds.clear();
}

// Marks cells from the shape of the chains. For A > B > C with D and E below C, in a guild whose
// master is A, the spine is marked in rows 0, 1 and 2, and row 3 gets two marks, at kSpine and
// kSpine - 1. A mark says that a cell is taken and not by whom: the walk deals nodes from left to
// right, so D stands in the left one of the two.
void CRankManager_2::RebuildGrid() {
    selectedId = 0;
    std::memset(grid, 0, sizeof(grid));
    auto mark = [this](int row, int column) {
        // Marks outside the grid are dropped, never written.
        if (row >= 0 && row < kRows && column >= 0 && column < kColumns) grid[row + kRows * column] = 1;
    };
    const bool hasGuild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
    int r = 1;
    if (!ownChain.empty()) {
        // Without a guild the chain starts in row 1, and row 0 stays unmarked for the empty master
        // box that DrawChart puts there.
        r = hasGuild ? 0 : 1;
        mark(r, kSpine);
        // A master who is not the head of the chain needs a cell above it, so the chain begins one
        // row lower.
        if (master.characterId != 0 && master.characterId != ownChain.front()->characterId) mark(++r, kSpine);
    }
    int k = 0;
    for (const GuildListMember* node : ownChain) {
        const int row = r + 1 + k++;
        for (size_t j = 0; j < node->childIds.size() && row < kRows; ++j) mark(row, kSpine - int(j));
    }
    int q = hasGuild ? 0 : 1;
    if (!otherChain.empty() && master.characterId != 0 && master.characterId != otherChain.front()->characterId) ++q;
    k = 0;
    for (const GuildListMember* node : otherChain) {
        const int row = q + 1 + k++;
        int column = kSpine + 1;
        for (uint32_t child : node->childIds) {
            // A member already shown by the own chain gets no second cell. NextNodeForCell passes
            // over the same members, and the two tests must stay alike or nodes slip into wrong
            // cells.
            if (ChainHasNode(ownChain, child)) continue;
            if (row < kRows) mark(row, column);
            ++column;
        }
    }
    UpdateScrollBars();
}

int CRankManager_2::RowPitch() const { return rowGap + memberBox->GetHeight(); }

int CRankManager_2::ColumnPitch() const { return columnGap + memberBox->GetWidth(); }

void CRankManager_2::ChartArea(int& x, int& y, int& w, int& h) const {
    const CUIControlBase* area = GetControl(kChartArea);
    x = area ? area->GetX() : m_x;
    y = area ? area->GetY() : m_y;
    w = area ? area->GetWidth() : 0;
    h = area ? area->GetHeight() : 0;
}

int CRankManager_2::RowPosition() const {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kRowBar));
    return bar ? bar->GetPos() : 0;
}

int CRankManager_2::ColumnPosition() const {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kColumnBar));
    return bar ? bar->GetPos() : 0;
}

void CRankManager_2::UpdateScrollBars() {
    int ax, ay, aw, ah;
    ChartArea(ax, ay, aw, ah);
    const int boxH = memberBox->GetHeight(), masterH = masterBox->GetHeight();
    int rows = 0;
    // Counts rows with at least one mark; the break keeps a row with several boxes from counting
    // more than once.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (IsMarked(row, column)) {
                ++rows;
                break;
            }
    int contentHeight = rows * boxH + (rows > 0 ? (rows - 1) * rowGap : 0);
    // In a guild the top row holds the taller master box in place of a member box, so only the
    // difference is added. Without one, the empty master box is an extra row with its own gap.
    contentHeight += g_pGuildDataMgr && g_pGuildDataMgr->HasGuild() ? masterH - boxH : rowGap + masterH;
    // A layout without sizes gives no pitch; nothing is then in view.
    const int rowPitch = std::max(1, RowPitch()), columnPitch = std::max(1, ColumnPitch());
    int firstRow = 0;
    if (contentHeight > ah) {
        // Picks the first row so that the lowest one is in view. With boxes of 40, a master box of
        // 60, gaps of 20, an area of 200 and 5 rows in a guild, the content is 300 and t is 20;
        // the pitch of 60 gives 0 + 1 + 1 = 2. Rows 2 to 4 then need 160, while starting at row 1
        // would need 220.
        const int t = contentHeight - rowGap - masterH - ah;
        firstRow = t <= 0 ? 1 : t / rowPitch + 1 + (t % rowPitch != 0 ? 1 : 0);
    }
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kRowBar))) {
        bar->SetRange(0, kRows, ah / rowPitch, 0);
        bar->SetPos(firstRow);
    }
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kColumnBar))) {
        const int visible = aw / columnPitch;
        bar->SetRange(0, kColumns, visible, 0);
        // Puts the spine in the middle of the visible columns: with 5 in view the first is kSpine
        // - 2.
        bar->SetPos(kSpine - visible / 2);
    }
}

// Sets both cursors to the first node at or below row vPos, so that a scrolled walk does not begin
// with nodes from above the view. The cursors point into the chains and are void once a chain is
// loaded or cleared.
void CRankManager_2::PrepareCursors(CellCursors& cursors, int vPos) const {
    const bool hasGuild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
    auto prepare = [&](const Chain& chain, Chain::const_iterator& it) {
        it = chain.begin();
        if (chain.empty()) return;
        const bool masterDiffers = master.characterId != 0 && master.characterId != chain.front()->characterId;
        // One less than the row of the chain's first node, because that node always starts a row.
        // For A > B > C with D and E below C, and A as master in row 0, the rows come out as 0, 1,
        // 2, 3, 3; with vPos 2 the loop passes A and B and stops at C.
        int row = (!hasGuild || masterDiffers ? 1 : 0) - 1;
        const GuildListMember* starter = nullptr;
        // Pass the nodes of the rows above vPos: a node starts a row when its superior differs
        // from that of the node that started the row before.
        for (; it != chain.end(); ++it) {
            const bool starts = !starter || (*it)->parentId != starter->parentId;
            const int nodeRow = starts ? row + 1 : row;
            if (nodeRow >= vPos) break;
            if (starts) {
                starter = *it;
                row = nodeRow;
            }
        }
    };
    prepare(ownChain, cursors.own);
    cursors.ownEnd = ownChain.end();
    prepare(otherChain, cursors.other);
    cursors.otherEnd = otherChain.end();
    cursors.masterInRowZero =
        !ownChain.empty() && master.characterId != 0 && master.characterId != ownChain.front()->characterId;
}

// Each call uses up a node, so it must be called exactly once for each marked cell, row by row and
// from left to right, also for cells that are not drawn. Columns up to the spine are fed from the
// own chain, those right of it from the other.
GuildListMember* CRankManager_2::NextNodeForCell(CellCursors& cursors, int row, int column) {
    // The separate master is no member of the chain, so no cursor advances for this cell.
    if (row == 0 && cursors.masterInRowZero) return &master;
    if (column <= kSpine) return cursors.own != cursors.ownEnd ? *cursors.own++ : nullptr;
    while (cursors.other != cursors.otherEnd && ChainHasNode(ownChain, (*cursors.other)->characterId)) ++cursors.other;
    return cursors.other != cursors.otherEnd ? *cursors.other++ : nullptr;
}

// ---------------------------------------------------------------- drawing and clicks

std::string CRankManager_2::NameLine(const GuildListMember& node) {
    if (!hud::ContentOn(16)) return node.name;
    char text[64];
    // Levels outside 1 to 115 are shown as a question mark, so a master whose level never came
    // reads "(Lv:?)". A line too long for the buffer is cut, not overrun.
    if (node.listValue1 >= 1 && node.listValue1 <= 115) std::snprintf(text, sizeof(text), "%s (Lv:%d)", node.name.c_str(), node.listValue1);
    else std::snprintf(text, sizeof(text), "%s (Lv:?)", node.name.c_str());
    return text;
}

std::string CRankManager_2::RankLine(const GuildListMember& node) {
    char text[40];
    std::snprintf(text, sizeof(text), "Rank:%d (%d)", node.listValue2, node.rankExtra);
    return text;
}

void CRankManager_2::CellPlace(int row, int column, int& x, int& y) const {
    int ax, ay, aw, ah;
    ChartArea(ax, ay, aw, ah);
    const int vPos = RowPosition();
    x = ax + (column - ColumnPosition()) * ColumnPitch();
    y = ay + (row - vPos) * RowPitch();
    // While row 0 is in view, its taller box pushes the rows below it down. With a master box of
    // 60, member boxes of 40 and a pitch of 60, row 1 lies at 80, which keeps the gap of 20 under
    // the master box. Once scrolled, all rows are equally high and the shift is dropped.
    if (vPos == 0 && row > 0) y += masterBox->GetHeight() - memberBox->GetHeight();
}

void CRankManager_2::FillBoxLines(CUIBase& box, int nameControl, int rankControl, const GuildListMember* node) {
    // The boxes are reused from cell to cell, so without a node the lines must be emptied or they
    // would show the member drawn before.
    if (!node) {
        SetGuildBoxLine(box, nameControl, "", kOnlineColour);
        SetGuildBoxLine(box, rankControl, "", kOnlineColour);
        return;
    }
    const uint32_t colour = node->online ? kOnlineColour : kOfflineColour;
    SetGuildBoxLine(box, nameControl, NameLine(*node).c_str(), colour);
    SetGuildBoxLine(box, rankControl, RankLine(*node).c_str(), colour);
}

void CRankManager_2::DrawChart() {
    int ax, ay, aw, ah;
    ChartArea(ax, ay, aw, ah);
    const int vPos = RowPosition(), hPos = ColumnPosition();
    const int masterW = masterBox->GetWidth(), masterH = masterBox->GetHeight();
    const int boxW = memberBox->GetWidth(), boxH = memberBox->GetHeight();
    // Row 0 has no mark when the player has no guild or no own formation is loaded; the master box
    // is then shown with empty lines.
    if (vPos == 0 && !IsMarked(0, kSpine)) {
        const int x = ax + (kSpine - hPos) * ColumnPitch();
        masterBox->SetPosition(x, ay);
        FillBoxLines(*masterBox, CGuildMasterBox::kNameLine, CGuildMasterBox::kRankLine, nullptr);
        if (x >= ax && x + masterW < ax + aw && masterH < ah) masterBox->Show();
    }
    CellCursors cursors;
    PrepareCursors(cursors, vPos);
    for (int row = vPos; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            if (!IsMarked(row, column)) continue;
            // Fetched before any visibility test: a cell out of view must still use up its node,
            // or the following cells would show the wrong members.
            GuildListMember* node = NextNodeForCell(cursors, row, column);
            int x, y;
            CellPlace(row, column, x, y);
            if (row == 0) {
                masterBox->SetPosition(x, y);
                FillBoxLines(*masterBox, CGuildMasterBox::kNameLine, CGuildMasterBox::kRankLine, node);
                if (x >= ax && y >= ay && x + masterW < ax + aw) masterBox->Show();
                continue;
            }
            memberBox->SetPosition(x, y);
            if (node) FillBoxLines(*memberBox, CGuildMemberBox::kNameLine, CGuildMemberBox::kRankLine, node);
            // Boxes are not clipped, so one that would stick out of the chart area is left out
            // whole.
            if (x >= ax && y >= ay && x + boxW < ax + aw && y + boxH < ay + ah)
                memberBox->ShowSelected(node && selectedId != 0 && selectedId == node->characterId);
            // Connectors reach up into the gap above their box, so the top visible row gets none.
            if (row != vPos) DrawConnectors(row, column, x, y);
        }
}

// Joins a cell to the row above. The stub sits on the box and the vertical line on the stub, and
// together they fill rowGap exactly: for a box at y 80 with a stub of 6 and a line of 14, the line
// runs from 60 to 74 and the stub from 74 to 80.
void CRankManager_2::DrawConnectors(int row, int column, int x, int y) {
    auto* lineV = dynamic_cast<CUIControlImage*>(GetControl(kLineV));
    auto* lineH = dynamic_cast<CUIControlImage*>(GetControl(kLineH));
    auto* stub = dynamic_cast<CUIControlImage*>(GetControl(kStub));
    if (!lineV || !lineH || !stub) return;
    int ax, ay, aw, ah;
    ChartArea(ax, ay, aw, ah);
    const UIClipRect area{ax, ay, ax + aw, ay + ah};
    // Cuts at the left and right edges only. The limits are halved so that bottom minus top still
    // fits in an int.
    const UIClipRect sides{ax, INT_MIN / 2, ax + aw, INT_MAX / 2};
    const int vw = lineV->GetWidth(), vh = lineV->GetHeight();
    const int hw = lineH->GetWidth(), hh = lineH->GetHeight();
    const int sw = stub->GetWidth(), sh = stub->GetHeight();
    const int cx = x + memberBox->GetWidth() / 2;
    const int sx = cx - sw / 2, sy = y - sh;
    // A cell on the spine, or with a marked cell straight above, gets the vertical line. Any other
    // is a further member of its row and gets the horizontal line towards the spine.
    if (IsMarked(row - 1, column) || column == kSpine) {
        const int vx = cx - vw / 2, vy = y - sh - vh;
        const bool across = vx >= ax && vx + vw <= ax + aw;
        if (!across || vy < ay) return;
        if (vy + vh <= ay + ah) {
            DrawConnectorPiece(*lineV, vx, vy, area);
            DrawConnectorPiece(*stub, sx, sy, area);
        } else if (vy < ay + ah) {
            DrawConnectorPiece(*lineV, vx, vy, area);  // only the part above the area's bottom
        }
        return;
    }
    const int hy = y - hh / 2 - sh;
    if (column > kSpine) {
        // Right of the spine the line ends at the stub's right edge and runs left to the
        // neighbour; on the left side it starts at the box's middle and runs right.
        const int hx = cx + sw / 2 - hw;
        if (hx >= ax + aw || hy >= ay + ah) return;
        DrawConnectorPiece(*lineH, hx, hy, sides);
        if (sx >= ax && sx + sw <= ax + aw) DrawConnectorPiece(*stub, sx, sy, area);
        return;
    }
    const int hx = cx - vw / 2;
    if (hy + hh > ay + ah) return;
    DrawConnectorPiece(*lineH, hx, hy, sides);
    if (sx >= ax && y < ay + ah) DrawConnectorPiece(*stub, sx, sy, area);
}

// Repeats DrawChart's walk with the same cursors and places, because the shared boxes hold only
// the position they were given last: each is put back on its cell before the cursor is tested
// against it.
void CRankManager_2::OnChartClick() {
    const uint32_t own = ownKey[1];
    // A guild's id is its master's character id, the same rule by which Load derives the id.
    const bool ownIsMaster = g_pGuildDataMgr && own != 0 && int32_t(own) == g_pGuildDataMgr->guildId;
    CellCursors cursors;
    PrepareCursors(cursors, RowPosition());
    for (int row = RowPosition(); row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            if (!IsMarked(row, column)) continue;
            GuildListMember* node = NextNodeForCell(cursors, row, column);
            if (!node) continue;
            int x, y;
            CellPlace(row, column, x, y);
            CUIBase& box = row == 0 ? static_cast<CUIBase&>(*masterBox) : static_cast<CUIBase&>(*memberBox);
            box.SetPosition(x, y);
            if (box.OnLButtonDown()) {
                // A press the box takes itself asks for that member's formation; a press elsewhere
                // on the box can only select.
                SendGuildRankInfo(node->characterId);
            } else if (box.HitTest()) {
                // Selectable are the player's direct subordinates and, for the guild master,
                // everybody below row 0. The id chosen here is the one an expulsion is sent for.
                if (node->parentId == own || (row != 0 && ownIsMaster)) selectedId = node->characterId;
            }
        }
}

// Takes the pointer by reference, so the member is null afterwards. The input methods and Show
// read a non-null pointer as an open dialog.
void CRankManager_2::CloseDialog(CUIChildDlg*& dialog) {
    if (!dialog) return;
    dialog->Deactivate();
    delete dialog;
    dialog = nullptr;
}

void CRankManager_2::AskExpelSelected() {
    // Closing first means that a repeated click replaces the question and neither leaks nor stacks
    // dialogs.
    CloseDialog(expelDialog);
    const GuildListMember* node = selectedId != 0 ? FindNode(selectedId) : nullptr;
    if (!node) {
        if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(kNoSelectionResult);
        return;
    }
    const std::string text = node->name + hud::GameText(kExpelText);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    expelDialog = new CUIChildDlg(134, x, y, 0, 0, text.c_str(), 0.0f, true, true, false, false, 32, false, 0);
    expelDialog->Activate();
    expelDialog->CenterOnScreen();
}

void CRankManager_2::AskMemberName() {
    CloseDialog(nameDialog);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    nameDialog = new CUIChildDlg(134, x, y, 0, 0, hud::GameText(kNameText), 0.0f, true, true, true, false, 32, false, 0);
    nameDialog->Activate();
    nameDialog->CenterOnScreen();
}

// ---------------------------------------------------------------- the window

bool CRankManager_2::OnLButtonDown() {
    // An open dialog takes the press whatever its own answer is, so the chart and buttons beneath
    // stay out of reach until it closes.
    if (expelDialog) return expelDialog->OnLButtonDown();
    if (nameDialog) return nameDialog->OnLButtonDown();
    if (PressAndStartDrag(m_dragX, m_dragY)) return true;
    const CUIControlBase* area = GetControl(kChartArea);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    if (area && x >= area->GetX() && x < area->GetX() + area->GetWidth() && y >= area->GetY() &&
        y < area->GetY() + area->GetHeight()) {
        OnChartClick();
        return true;
    }
    return false;
}

bool CRankManager_2::OnLButtonUp() {
    if (expelDialog) return expelDialog->OnLButtonUp();
    if (nameDialog) return nameDialog->OnLButtonUp();
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    switch (index) {
        case kClose:
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr2::kWindowId);
            break;
        case kMemberListTab:
        case kGuildManagerTab:
        case kHelpTab:
            hud::PlayUiSound("click.wav");
            if (m_owner)
                m_owner->ShowPage(index == kMemberListTab    ? CGuildWindowMgr2::kMemberListPage
                                  : index == kGuildManagerTab ? CGuildWindowMgr2::kGuildManagerPage
                                                              : CGuildWindowMgr2::kHelpPage);
            break;
        case kLayOutAgain:
            hud::PlayUiSound("click.wav");
            RebuildGrid();
            break;
        case kRefresh:
            // One refresh at a time: while the answer is outstanding the button does nothing, not
            // even its sound.
            if (!m_owner || m_owner->formationRequestPending) break;
            hud::PlayUiSound("click.wav");
            // Emptied before RebuildGrid, which would otherwise mark cells for nodes about to go.
            // Until the answer arrives only the empty master box is drawn.
            ClearChains();
            ResetMaster();
            SendGuildRankInfo(ownKey[1]);
            RebuildGrid();
            m_owner->formationRequestPending = 1;
            break;
        case kFindByName:
            hud::PlayUiSound("click.wav");
            AskMemberName();
            break;
        case kInvite:
            hud::PlayUiSound("click.wav");
            if (CPlayer* player = g_pPlayerEntity; player && g_pGuildDataMgr) {
                const TargetSelectClass* targets = player->GetTargetSelect();
                // Without a target selection an empty key is passed on, and PromptJoinRequest is
                // still called.
                const EntityKey target = targets ? targets->GetTargetId() : EntityKey{};
                g_pGuildDataMgr->PromptJoinRequest(target.type, target.id);
            }
            break;
        case kLeave:
            hud::PlayUiSound("click.wav");
            if (g_pGuildDataMgr) g_pGuildDataMgr->ConfirmLeaveGuild();
            break;
        case kExpel:
            hud::PlayUiSound("click.wav");
            AskExpelSelected();
            break;
        default: break;
    }
    return true;
}

bool CRankManager_2::OnMouseMove() {
    if (expelDialog) expelDialog->OnMouseMove();
    if (nameDialog) nameDialog->OnMouseMove();
    return DragGroupByTitle(m_dragX, m_dragY, m_owner);
}

bool CRankManager_2::OnMouseWheel(int delta) {
    if (CUIControlBase* bar = GetControl(kRowBar)) bar->OnMouseWheel(delta);
    return false;
}

// Polls the dialogs: result 0 means not answered yet, 1 confirmed, anything else just closes. The
// result and the typed name are read before CloseDialog, which deletes the dialog.
void CRankManager_2::Update(float seconds) {
    if (expelDialog) {
        expelDialog->Update(seconds);
        const int result = expelDialog->result;
        if (result == 0) return;
        // The selection is read when the answer comes, not when the question was asked. A
        // formation loaded in between has reset it to 0, and the confirmation then sends nothing.
        if (result == 1 && selectedId != 0) SendGuildExpel(selectedId);
        CloseDialog(expelDialog);
    }
    if (nameDialog) {
        nameDialog->Update(seconds);
        const int result = nameDialog->result;
        if (result == 0) return;
        if (result == 1) {
            const std::string name = nameDialog->GetEditText();
            FontClass* fonts = FontClass::GetInstance();
            // A name is refused if it fails the check, is longer than 20 bytes, or cannot be
            // checked for lack of the font object. Refused or sent, the dialog closes, so another
            // try starts from the button.
            if (!fonts || fonts->CheckGuildName(name.c_str()) != 0 || name.size() > 20) {
                hud::ChatLine(hud::GameText(kBadNameText), 2);
            } else {
                SendGuildRankFind(name);
            }
        }
        CloseDialog(nameDialog);
    }
}

void CRankManager_2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kGuildName)))
        name->SetText(g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildName() : std::string());
    // The three connector pictures are only patterns for DrawConnectors and would otherwise also
    // appear at their layout places. The dialogs are drawn last to lie over the chart.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != size_t(kLineV) && i != size_t(kLineH) && i != size_t(kStub)) DrawControl(m_controls[i]);
    DrawChart();
    if (expelDialog) expelDialog->Show();
    if (nameDialog) nameDialog->Show();
}

void CRankManager_2::Activate() {
    // The key is taken again at each opening, since both the request and the choice of chain
    // depend on it. The old formation goes at once, and the chart stays empty until the answer is
    // loaded.
    TakeOwnKey();
    SendGuildRankInfo(ownKey[1]);
    ClearChains();
    RebuildGrid();
    CUIBase::Activate();
    if (CUIControlBase* tab = GetControl(kGuildManagerTab)) tab->SetEnabled(g_pGuildDataMgr && g_pGuildDataMgr->HasGuild());
}

void CRankManager_2::Deactivate() {
    // The questions close with the page, so none is waiting when it opens again.
    CloseDialog(expelDialog);
    CloseDialog(nameDialog);
    m_active = false;
}

bool CRankManager_2::HitTest() {
    // A dialog can lie partly outside the window's rectangle, so it is tested separately;
    // otherwise the mouse over that part would not count as being on this window.
    if (expelDialog && expelDialog->HitTest()) return true;
    if (nameDialog && nameDialog->HitTest()) return true;
    return IsMouseInRect();
}
