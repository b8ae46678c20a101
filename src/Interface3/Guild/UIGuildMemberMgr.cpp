/*
 * Runs a guild's binary formation chart, in which node 0 is the root and node n has the children
 * 2n+1 and 2n+2, and hosts the two member pages that show it. RefreshChart rebuilds the node table
 * from the guild data, derives each placed member's rank from the nodes below and writes captions
 * and counts. The dot chart, the detail boxes and the link view then read members through
 * NodeMember. Input goes to the popup menu, the current page and the node boxes, while
 * m_currentNode and the member id held by the mouse handler link clicks to the chart.
 */
#include "Interface3/Guild/UIGuildMemberMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMember.h"
#include "Interface3/Guild/UIGuildMemberSearch.h"
#include "Interface3/Guild/UINewGuildChartBoxes.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kNameDialogText = 7634, kNameConfirmText = 7509, kDisbandText = 7559;
constexpr int kDotX = 327, kDotY = 2, kDotWidth = 4, kDotHeight = 7;
constexpr int kDetailWidth = 86, kDetailHeight = 35;
// Level label images have ten consecutive ids starting here, one for each chart level;
// DrawLinkView adds the level's zero-based index.
constexpr int kLinkBoxWidth = 85, kLinkBoxHeight = 35, kLevelLabelImage = 2458;
// Threshold value of chart levels 2..10.
constexpr int kThresholds[11] = {0, 0, 64, 58, 52, 45, 38, 29, 20, 10, 1};

// A format may use fewer than three numbers, as printf functions ignore surplus arguments. The
// result is cut at 63 characters.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The chart's captions are written piece by piece: 2,046 lines a refresh through snprintf were three
// quarters of its time. Texts end at their first zero byte and lines are cut where the formats'
// 64- and 96-byte buffers cut them, as before.
constexpr size_t kNameLineAtMost = 63, kRankLineAtMost = 95;

// to_chars writes no terminating zero, so the end pointer it returns bounds the append. Sixteen
// characters are enough for any 32-bit int, the longest being -2147483648 with 11.
void AppendInt(std::string& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string RankText(int rank) { return std::string(hud::GameText(CUIGuildMemberMgr::kRankText)) + " " + std::to_string(rank); }

// Ranks start at 1 and images at 0: rank 1 uses image 0 and rank 10 image 9. The clamp keeps a
// rank of 0 or one above 10 inside the image arrays.
int RankImageIndex(int rank) { return std::clamp(rank - 1, 0, 9); }

UIClipRect AreaRect(const CUIControlBase& area) {
    return {area.GetX(), area.GetY(), area.GetX() + area.GetWidth(), area.GetY() + area.GetHeight()};
}

// Both edges count, so a width of 4 covers five pixels. Chart dots stand 5 apart and are tested
// with width 4 and height 7, which makes neighbours in a line meet without overlapping.
bool Inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

}  // namespace

// The steps build on each other: all boxes must exist before captions are set, the row step comes
// from the first member box's height, and the boxes of levels 1 and 2 need their positions before
// LayoutNodeBoxes derives the deeper ones from them.
CUIGuildMemberMgr::CUIGuildMemberMgr(CGuildWindowMgr3* owner) : CUIBase(kWindowId), m_owner(owner) {
    m_masterPage = new CUIGuildMaster(this);
    m_memberPage = new CUIGuildMember(this);
    m_currentPage = m_memberPage;
    m_boxes.reserve(kNodeCount);
    // Index 0 is the only master box and all later entries are member boxes. The static_casts in
    // this class rely on that, so the order of the pushes must not change.
    m_boxes.push_back(new CUINewGuildMasterBox());
    // One read of the member boxes' layout for all of them (each opened it through the file system).
    LayoutBytes memberLayout;
    memberLayout.Read(LayoutPath(CUINewGuildMemberBox::kLayoutFile).c_str());
    for (int n = 2; n <= kNodeCount; ++n) m_boxes.push_back(new CUINewGuildMemberBox(memberLayout));
    ResetNodeCaptions();
    CUIBase* master = m_boxes[0];
    CUIBase* first = m_boxes[1];
    m_rowStep = first->GetHeight() + 10;
    master->SetPosition(m_originX, m_originY);
    first->SetPosition(m_originX + 30, m_originY + master->GetHeight() + 10);
    m_boxes[2]->SetPosition(m_originX + 30, first->GetY() + 512 * m_rowStep);
    LayoutNodeBoxes();
    m_nodes.assign(kNodeCount, NodeEntry{});
    BuildDotLayout();
    m_menu = new CUINewGuildRightMenu(this);
    if (CUIGuildMemberSearch* search = CUIGuildMemberSearch::Find()) search->SetMemberManager(this);
}

// The manager owns the dialogs, both pages, the boxes and the menu. m_popup is only a second
// pointer to the menu and must not be deleted as well.
CUIGuildMemberMgr::~CUIGuildMemberMgr() {
    CloseDialog(m_nameDialog);
    CloseDialog(m_nameConfirm);
    CloseDialog(m_disbandConfirm);
    delete m_masterPage;
    delete m_memberPage;
    for (CUIBase* box : m_boxes) delete box;
    delete m_menu;
    // The search window is told to forget this manager only if it still points here, so another
    // manager registered since then stays in place.
    if (CUIGuildMemberSearch* search = CUIGuildMemberSearch::Find(); search && search->GetMemberManager() == this)
        search->SetMemberManager(nullptr);
}

// ---------------------------------------------------------------- chart maths

int CUIGuildMemberMgr::GetNodeIndex(int level, int position0) {
    if (level < 1 || level > kLevels) return kNoNode;
    const int width = 1 << (level - 1);
    if (position0 < 0 || position0 >= width) return kNoNode;
    return width + position0 - 1;
}

// The level is the bit length of node + 1: node 5 gives 6, binary 110, so level 3. Level 0 means
// that the node is not on the chart.
int CUIGuildMemberMgr::LevelOfNode(int node) {
    if (node < 0 || node >= kNodeCount) return 0;
    int level = 0;
    for (int v = node + 1; v; v >>= 1) ++level;
    return level;
}

// Inverse of GetNodeIndex: node 5 is on level 3, and 5 + 1 - 4 gives the zero-based position 2. On
// failure level is 0 and position0 is left untouched.
bool CUIGuildMemberMgr::GetNodePlace(int node, int& level, int& position0) {
    level = LevelOfNode(node);
    if (level == 0) return false;
    position0 = node + 1 - (1 << (level - 1));
    return true;
}

void CUIGuildMemberMgr::GetChildNodes(int node, int& left, int& right) {
    left = right = -1;
    // Nodes of the last level have no children. Testing the left child against kNodeCount - 2
    // ensures that the right one exists too, so both results are valid or both are -1.
    if (node < 0 || 2 * node + 1 > kNodeCount - 2) return;
    left = 2 * node + 1;
    right = 2 * node + 2;
}

// Gives the node's row when the tree is listed with each parent first, then its whole left
// subtree, then its right one. The root is row 0 and a node off the chart gives -1.
int CUIGuildMemberMgr::GetNodeRow(int node) {
    if (node < 0 || node >= kNodeCount) return -1;
    // Walk down from the root: a left step adds one row, a right step the left subtree's size + 1.
    int row = 0;
    const int level = LevelOfNode(node);
    const int position0 = node + 1 - (1 << (level - 1));
    for (int l = 1; l < level; ++l) {
        // The bits of position0, highest first, are the turns from the root, 1 meaning right. Node
        // 5 has position 2, binary 10: right adds 512 and left adds 1, so its row is 513.
        const bool right = (position0 >> (level - 1 - l)) & 1;
        row += right ? (1 << (kLevels - l)) : 1;
    }
    return row;
}

int CUIGuildMemberMgr::NodeOfMember(const GuildMemberInfo& member) {
    // Level 0 with slot 0 marks a member without a place. Member slots count from 1 while
    // GetNodeIndex counts from 0, hence the subtraction below; other values off the chart give
    // kNoNode too.
    if (member.formationLevel == 0 && member.formationSlot == 0) return kNoNode;
    return GetNodeIndex(member.formationLevel, member.formationSlot - 1);
}

// The first level and anything off the chart have no threshold and give 0.
int CUIGuildMemberMgr::ThresholdOfLevel(int level) { return level >= 2 && level <= kLevels ? kThresholds[level] : 0; }

// ---------------------------------------------------------------- the chart

const GuildMemberInfo* CUIGuildMemberMgr::NodeMember(int node) const {
    if (node < 0 || node >= kNodeCount || !g_pGuildDataMgr) return nullptr;
    const NodeEntry& e = m_nodes[size_t(node)];
    const auto& members = g_pGuildDataMgr->memberInfos;
    if (e.index < 0 || size_t(e.index) >= members.size() || members[size_t(e.index)].characterId != e.characterId)
        return nullptr;
    return &members[size_t(e.index)];
}

// Clears every node first, so places that were given up become empty, and without guild data the
// whole chart is empty. If two members claim one node, the later one in the list gets it.
void CUIGuildMemberMgr::RebuildNodeTable() {
    m_nodes.assign(kNodeCount, NodeEntry{});
    if (!g_pGuildDataMgr) return;
    const auto& members = g_pGuildDataMgr->memberInfos;
    for (size_t i = 0; i < members.size(); ++i) {
        const int node = NodeOfMember(members[i]);
        if (node >= 0) m_nodes[size_t(node)] = {int(i), members[i].characterId};
    }
}

// A node without children has rank 1. Two equal ranks below raise the rank by one, otherwise the
// larger counts: children 2 and 2 give 3, while 2 and 1 give 2. An empty child counts as 0 and
// hides everything beneath it, since the recursion stops there. Ten full levels therefore give the
// root rank 10.
int CUIGuildMemberMgr::GetChartRank(int node) const {
    int left = -1, right = -1;
    GetChildNodes(node, left, right);
    if (left < 0) return 1;
    const int l = NodeMember(left) ? GetChartRank(left) : 0;
    const int r = NodeMember(right) ? GetChartRank(right) : 0;
    if (l == r && l != 0) return l + 1;
    const int larger = std::max(l, r);
    return larger > 0 ? larger : 1;
}

void CUIGuildMemberMgr::RefreshChart() {
    // GetChartRank reads the node table, so the table must match the member list before any rank
    // is computed.
    RebuildNodeTable();
    GuildDataManager* m = g_pGuildDataMgr;
    if (!m) return;
    int online = 0, ranked = 0;
    // Ranks are stored for all members before the second loop writes them into captions. A member
    // without a place keeps the slotValue already held and still counts as ranked if it is above
    // 0.
    for (GuildMemberInfo& member : m->memberInfos) {
        const int node = NodeOfMember(member);
        if (node >= 0) member.slotValue = GetChartRank(node);
        online += member.online ? 1 : 0;
        ranked += member.slotValue > 0 ? 1 : 0;
    }
    const std::string rank = hud::GameText(kRankText);
    std::string line1, line2;
    for (const GuildMemberInfo& member : m->memberInfos) {
        const int node = NodeOfMember(member);
        // Only boxes of placed members are written. The caption of a node that has become empty
        // stays until ResetNodeCaptions, ClearNodeCaptions or ClearNodeCaption replaces it.
        if (node < 0) continue;
        const uint32_t colour = member.online ? kWhite : kGrey;
        // "Lv:<level> <name>"; "<rank> <value>(10/1)" for the master, "<rank> <value> (<tier>/<place>)".
        line1.assign("Lv:");
        AppendInt(line1, member.level);
        line1 += ' ';
        line1 += member.name.c_str();
        if (line1.size() > kNameLineAtMost) line1.resize(kNameLineAtMost);
        line2.assign(rank.c_str());
        line2 += ' ';
        AppendInt(line2, member.slotValue);
        // Node 0 has the master box, which is a different type without the tier and position used
        // here, so its place is written as the fixed 10/1.
        auto* box = node == 0 ? nullptr : static_cast<CUINewGuildMemberBox*>(m_boxes[size_t(node)]);
        line2 += box ? " (" : "(";
        AppendInt(line2, box ? box->tier : 10);
        line2 += '/';
        AppendInt(line2, box ? box->position : 1);
        line2 += ')';
        if (line2.size() > kRankLineAtMost) line2.resize(kRankLineAtMost);
        if (box)
            box->SetCaptions(line1, line2, colour);
        else
            static_cast<CUINewGuildMasterBox*>(m_boxes[0])->SetCaptions(line1, line2, colour);
    }
    m->onlineMemberCount = online;
    m->rankedMemberCount = ranked;
    for (CUIGuildMemberPageBase* page : {static_cast<CUIGuildMemberPageBase*>(m_memberPage),
                                         static_cast<CUIGuildMemberPageBase*>(m_masterPage)}) {
        page->SetGuildName(m->GetGuildName());
        page->SetMemberCount(online, ranked);
    }
    RebuildNodeTable();
}

// Also gives each member box its level, slot, tier and position. RefreshChart prints tier and
// position from the box, so this has to run before the first refresh.
void CUIGuildMemberMgr::ResetNodeCaptions() {
    for (int level = 2; level <= kLevels; ++level) {
        // Index of the level's first node. Level 3 starts at node 3, so its one-based slot 3 is
        // box 3 + 3 - 1 = 5.
        const int first = (1 << (level - 1)) - 1;
        for (int e = 1; e <= (1 << (level - 1)); ++e) {
            auto* box = static_cast<CUINewGuildMemberBox*>(m_boxes[size_t(first + e - 1)]);
            box->formationLevel = level;
            box->formationSlot = e;
            box->threshold = kThresholds[level];
            box->tier = TierOfLevel(level);
            box->position = e;
            box->SetCaptions("", Format("(%d/%d)", box->tier, e), kWhite);
        }
    }
}

// Blanks the captions completely, place numbers included, whereas ResetNodeCaptions leaves each
// empty place showing its tier and position.
void CUIGuildMemberMgr::ClearNodeCaptions() {
    static_cast<CUINewGuildMasterBox*>(m_boxes[0])->SetCaptions("", "", kWhite);
    for (size_t i = 1; i < m_boxes.size(); ++i) static_cast<CUINewGuildMemberBox*>(m_boxes[i])->SetCaptions("", "", kWhite);
}

// A node outside the chart is ignored.
void CUIGuildMemberMgr::ClearNodeCaption(int node) {
    if (node == 0) static_cast<CUINewGuildMasterBox*>(m_boxes[0])->SetCaptions("", "", kWhite);
    else if (node > 0 && node < kNodeCount) static_cast<CUINewGuildMemberBox*>(m_boxes[size_t(node)])->SetCaptions("", "", kWhite);
}

void CUIGuildMemberMgr::LayoutNodeBoxes() {
    // Each position is derived from the parent's, so levels must be placed from the top down.
    // Levels 1 and 2 are placed by the constructor.
    for (int level = 3; level <= kLevels; ++level)
        for (int n = 1 << (level - 1); n < (1 << level); ++n) {
            // n counts nodes from 1, which makes n / 2 the parent and an even n a left child; the
            // box index is one less.
            const CUIBase* parent = m_boxes[size_t(n / 2 - 1)];
            // A left child sits one row below its parent, a right child below the whole left
            // subtree. On level 3 that subtree has 255 nodes, so the offset is 1 << 8 = 256 rows.
            const int y = parent->GetY() + ((n % 2 == 0) ? m_rowStep : (1 << (11 - level)) * m_rowStep);
            m_boxes[size_t(n - 1)]->SetPosition(parent->GetX() + m_xStep, y);
        }
}

void CUIGuildMemberMgr::BuildDotLayout() {
    m_dots.assign(kNodeCount, Point{0, 0});
    int top = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const int n = 1 << (level - 1), first = n - 1;
        for (int i = 0; i < n; ++i) m_dots[size_t(first + i)] = {(i % 32) * 5, top + (i / 32) * 8 + 2 * ((i / 32) / 2)};
        // Rounds up, so a level with fewer than 32 dots still takes one line. 128 dots need 4
        // lines and move top by 32 + 5 + 2 = 39.
        const int rows = (n + 31) / 32;
        top += rows * 8 + 5 + 2 * ((rows - 1) / 2);
    }
}

// The order is parent, current node, left child, right child, with -1 for a child that does not
// exist. DrawChart, the click tests and the pages' detail texts all use this same index.
std::array<int, 4> CUIGuildMemberMgr::DetailNodes() const {
    std::array<int, 4> nodes{{-1, m_currentNode, -1, -1}};
    if (m_currentNode < 0 || m_currentNode >= kNodeCount) return {{-1, -1, -1, -1}};
    nodes[0] = GetParentNode(m_currentNode);
    GetChildNodes(m_currentNode, nodes[2], nodes[3]);
    return nodes;
}

// ---------------------------------------------------------------- pages and dialogs

void CUIGuildMemberMgr::ShowPage(int windowId) {
    if (m_currentPage) m_currentPage->Deactivate();
    m_currentPage = nullptr;
    if (windowId == CUIGuildMember::kWindowId) {
        const std::string name = m_masterPage->GetNameInput();
        if (!name.empty()) m_memberPage->SetNameInput(name);
        m_currentPage = m_memberPage;
    } else if (windowId == CUIGuildMaster::kWindowId) {
        const std::string name = m_memberPage->GetNameInput();
        if (!name.empty()) m_masterPage->SetNameInput(name);
        m_currentPage = m_masterPage;
    }
    if (m_currentPage) m_currentPage->Activate();
}

// Takes the pointer by reference so that the member itself becomes null. OpenDialog and
// ShowDialogs treat any non-null pointer as an open dialog.
void CUIGuildMemberMgr::CloseDialog(CUIChildDlg*& slot) {
    if (!slot) return;
    slot->Deactivate();
    delete slot;
    slot = nullptr;
}

// Opening a dialog again replaces the earlier one in its slot, so each question exists at most
// once and typed text is not kept.
CUIChildDlg* CUIGuildMemberMgr::MakeDialog(CUIChildDlg*& slot, int textId, bool withEdit) {
    CloseDialog(slot);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    slot = new CUIChildDlg(134, x, y, 0, 0, hud::GameText(textId), 0.0f, true, true, withEdit, false, 32, false, 0);
    slot->CenterOnScreen();
    slot->Activate();
    return slot;
}

void CUIGuildMemberMgr::OpenNameDialog() { MakeDialog(m_nameDialog, kNameDialogText, true); }
void CUIGuildMemberMgr::OpenNameConfirm() { MakeDialog(m_nameConfirm, kNameConfirmText, false); }
void CUIGuildMemberMgr::OpenDisbandConfirm() { MakeDialog(m_disbandConfirm, kDisbandText, false); }

// Gives the first open dialog in a fixed order, or null. While there is one, the manager ignores
// chart clicks, double clicks and the right button's menu.
CUIChildDlg* CUIGuildMemberMgr::OpenDialog() const {
    for (CUIChildDlg* dialog : {m_nameDialog, m_nameConfirm, m_disbandConfirm})
        if (dialog) return dialog;
    return nullptr;
}

void CUIGuildMemberMgr::ShowDialogs() {
    for (CUIChildDlg* dialog : {m_nameDialog, m_nameConfirm, m_disbandConfirm})
        if (dialog) dialog->Show();
}

void CUIGuildMemberMgr::RefreshMemberList() { m_memberPage->RefreshList(); }

void CUIGuildMemberMgr::RemoveMember(uint32_t characterId) { m_memberPage->RemoveMember(characterId); }

void CUIGuildMemberMgr::ClearMemberList() { m_memberPage->ClearList(); }

void CUIGuildMemberMgr::ReloadMemberRights() { m_masterPage->LoadMember(); }

void CUIGuildMemberMgr::CountFreeSlots() { m_masterPage->CountFreeSlots(); }

void CUIGuildMemberMgr::ShowNotAvailable() { hud::ChatLine(hud::GameText(kNotAvailableText), 12); }

// ---------------------------------------------------------------- chart view

void CUIGuildMemberMgr::SetRankLabelsOfPages(int rank) {
    m_memberPage->SetRankLabels(rank);
    m_masterPage->SetRankLabels(rank);
}

void CUIGuildMemberMgr::SetDetailTextsOfPages(int box, const std::string& name, const std::string& rankText) {
    m_memberPage->SetDetailTexts(box, name, rankText);
    m_masterPage->SetDetailTexts(box, name, rankText);
}

void CUIGuildMemberMgr::DrawChart(const CUIControlBase* area) {
    if (!area) return;
    gfx::Texture* dots[11];
    gfx::Texture* boxes[11];
    // The images come from the member page even while the master page is shown. If one of them is
    // missing, nothing is drawn at all.
    for (int i = 0; i <= 10; ++i) {
        dots[i] = m_memberPage->GetRankDotImage(i);
        boxes[i] = m_memberPage->GetRankBoxImage(i);
        if (!dots[i] || !boxes[i]) return;
    }
    const UIClipRect clip = AreaRect(*area);
    const int ax = area->GetX(), ay = area->GetY();
    for (int node = 0; node < kNodeCount; ++node)
        if (const GuildMemberInfo* member = NodeMember(node)) {
            const Point& dot = m_dots[size_t(node)];
            DrawImageClipped(ax + kDotX + dot.x, ay + kDotY + dot.y, -1, -1, dots[RankImageIndex(member->slotValue)], 0, 0,
                             0.0f, 0, &clip);
        }
    // Drawn after the members' dots so that the marker lies on top of them.
    if (m_currentNode >= 0 && m_currentNode < kNodeCount) {
        const Point& dot = m_dots[size_t(m_currentNode)];
        // One pixel up, and one to the left while the chart's last node is empty.
        const int left = NodeMember(kNodeCount - 1) ? 0 : 1;
        DrawImageClipped(ax + kDotX + dot.x - left, ay + kDotY + dot.y - 1, -1, -1, dots[10], 0, 0, 0.0f, 0, &clip);
    }
    // Detail boxes are drawn for absent nodes too, with the empty image and blank texts, so that
    // no earlier member's name remains.
    const std::array<int, 4> nodes = DetailNodes();
    for (int j = 0; j < 4; ++j) {
        const GuildMemberInfo* member = NodeMember(nodes[size_t(j)]);
        const Point& at = kDetailBoxes[size_t(j)];
        DrawImageClipped(ax + at.x - 1, ay + at.y - 1, -1, -1, member ? boxes[RankImageIndex(member->slotValue)] : boxes[10],
                         0, 0, 0.0f, 0, &clip);
        SetDetailTextsOfPages(j, member ? member->name : std::string(), member ? RankText(member->slotValue) : std::string());
    }
    // Without a member at the root the rank labels keep their last values.
    if (const GuildMemberInfo* master = NodeMember(0)) SetRankLabelsOfPages(master->slotValue);
}

// Uses the member page's chart area whichever page is open; SetPosition moves both pages together.
// Gives -1 when no node is selected, as the boxes then stand for nothing.
int CUIGuildMemberMgr::DetailBoxAtCursor() const {
    const CUIControlBase* area = m_memberPage->GetChartArea();
    if (!area || m_currentNode < 0) return -1;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    for (int j = 0; j < 4; ++j) {
        const Point& at = kDetailBoxes[size_t(j)];
        if (Inside(x, y, area->GetX() + at.x, area->GetY() + at.y, kDetailWidth, kDetailHeight)) return j;
    }
    return -1;
}

bool CUIGuildMemberMgr::OnChartClick() {
    const CUIControlBase* area = m_memberPage->GetChartArea();
    if (!area) return false;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    if (!area->HitTest(x, y)) return false;
    // Dots come first: a click on one selects its node, empty or not, and leaves a carried member
    // on the cursor.
    for (int node = 0; node < kNodeCount; ++node) {
        const Point& dot = m_dots[size_t(node)];
        if (Inside(x, y, area->GetX() + kDotX + dot.x, area->GetY() + kDotY + dot.y, kDotWidth, kDotHeight)) {
            m_currentNode = node;
            return true;
        }
    }
    const int j = DetailBoxAtCursor();
    // Without a carried member the click is not used here, and OnLButtonUp offers it to the popup
    // and the page.
    if (j < 0 || !CarriedMember()) return false;
    int level = 0, position0 = 0;
    // A box without a node, such as a child below the last level, sends no request. The member is
    // let go in either case by the Carry call that follows.
    if (GetNodePlace(DetailNodes()[size_t(j)], level, position0)) DropCarriedOn(level, position0 + 1);
    Carry(nullptr);
    return true;
}

// Works on the four detail boxes, not on the dots, and only asks. The result says whether a member
// was under the cursor.
bool CUIGuildMemberMgr::AskRemoveFromChartAt() {
    const int j = DetailBoxAtCursor();
    const GuildMemberInfo* member = j >= 0 ? NodeMember(DetailNodes()[size_t(j)]) : nullptr;
    if (!member) return false;
    AskTakeOff(*member);
    return true;
}

bool CUIGuildMemberMgr::OpenMemberMenuAt() {
    const int j = DetailBoxAtCursor();
    const GuildMemberInfo* member = j >= 0 ? NodeMember(DetailNodes()[size_t(j)]) : nullptr;
    if (!member || !m_menu) return false;
    m_menu->SetMember(member);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_menu->SetPosition(x, y);
    // Making the menu the popup is what gets it drawn and puts it ahead of the page for input.
    // PopupTakes, Activate and Deactivate end that.
    m_popup = m_menu;
    return true;
}

// Leaves up to two columns and rows visible before the node, stopping at 0. Node 5 is on level 3
// in row 513, so the bars go to 1 and 511.
void CUIGuildMemberMgr::ScrollToNode(int node, CUIControlScrollBar* horizontal, CUIControlScrollBar* vertical) const {
    if (!horizontal || !vertical || node < 0 || node >= kNodeCount) return;
    horizontal->SetPos(std::max(0, LevelOfNode(node) - 2));
    vertical->SetPos(std::max(0, GetNodeRow(node) - 2));
}

void CUIGuildMemberMgr::FindNodePosition(CUIControlEditBox* tierEdit, CUIControlEditBox* positionEdit) {
    if (!tierEdit || !positionEdit) return;
    char text[1024] = {};
    tierEdit->GetText(text);
    const int tier = std::atoi(text);
    positionEdit->GetText(text);
    const int position = std::atoi(text);
    // Tiers run against levels: tier 10 is the root level and tier 1 the widest. Text that is not
    // a number reads as 0, which fails as a tier but counts as position 1.
    const int level = 11 - tier;
    // The last result counts as a repeat only while both fields still show its place. Any other
    // entry starts a new search.
    if (m_searchNode >= 0) {
        int l = 0, p0 = 0;
        GetNodePlace(m_searchNode, l, p0);
        if (TierOfLevel(l) != tier || p0 + 1 != position) m_searchNode = -1;
    }
    if (tier < 1 || tier > kLevels) {
        hud::ChatLine(hud::GameText(kTierRangeText), 12);
        tierEdit->SetText("");
        return;
    }
    // Number of positions in the tier: tier 8 is level 3 and has 1 << 2 = 4.
    const int width = 1 << (kLevels - tier);
    if (position < 0 || position > width) {
        hud::ChatLine(hud::GameText(kPositionRangeText), 12);
        positionEdit->SetText("");
        return;
    }
    // A repeat of the same search steps to the tier's next position (wrapping to its first).
    int node = m_searchNode >= 0 ? m_searchNode + 1 : GetNodeIndex(level, std::max(position, 1) - 1);
    if (LevelOfNode(node) != level) node = GetNodeIndex(level, 0);
    m_searchNode = node;
    m_currentNode = node;
    int l = 0, p0 = 0;
    GetNodePlace(node, l, p0);
    // Writing the found position back is what lets the next press be recognised as a repeat.
    positionEdit->SetText(std::to_string(p0 + 1).c_str());
}

// ---------------------------------------------------------------- link view

void CUIGuildMemberMgr::InitLinkView(CUIControlScrollBar* bar, const CUIControlBase* area) {
    if (!bar || !area) return;
    bar->SetRange(0, kLinkBarTotal, kLinkBarPage, 0);
    bar->SetPos(0);
    bar->SetBarRect(bar->GetX(), bar->GetY(), bar->GetWidth(), bar->GetHeight());
    SelectLinkNode(0);
    BuildLinkRows();
}

// Copies names and ranks out of the member list, so the view shows the state at the time of this
// call. Call it again after RefreshChart for changes to appear.
void CUIGuildMemberMgr::BuildLinkRows() {
    m_linkRows.clear();
    m_levelLabels.clear();
    int top = 0, k = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const int n = 1 << (level - 1);
        // k runs on across levels, so a row's index in m_linkRows equals its node number.
        // DrawLinkView depends on this when it looks up the selection.
        for (int i = 0; i < n; ++i, ++k) {
            LinkRow row;
            row.node = k;
            row.x = (i % kLinkColumns) * kLinkColumnWidth;
            row.y = top + (i / kLinkColumns) * kLinkLineHeight;
            if (const GuildMemberInfo* member = NodeMember(k)) {
                row.hasMember = true;
                row.rank = member->slotValue;
                row.name = member->name;
                row.rankText = RankText(member->slotValue);
            }
            if (i == 0) m_levelLabels.push_back({-93, top});
            m_linkRows.push_back(row);
        }
        // Rounds the level's last, partly filled line up to a full one, so that the next level
        // starts on a new line.
        top += (n + kLinkColumns - 1) / kLinkColumns * kLinkLineHeight;
    }
}

// Counts lines the way BuildLinkRows stacks them, as the scroll bar's position is in lines.
int CUIGuildMemberMgr::LinkLineOfNode(int node) {
    const int level = LevelOfNode(node);
    if (level == 0) return 0;
    int line = 0;
    for (int l = 1; l < level; ++l) line += ((1 << (l - 1)) + kLinkColumns - 1) / kLinkColumns;
    const int i = node + 1 - (1 << (level - 1));
    // For the first node of a level the view starts one line earlier, with the last line of the
    // level above.
    if (level >= 2 && i == 0) return line - 1;
    return line + i / kLinkColumns;
}

void CUIGuildMemberMgr::ScrollLinkTo(int node, CUIControlScrollBar* bar) const {
    if (bar && node >= 0 && node < kNodeCount) bar->SetPos(LinkLineOfNode(node));
}

// Selects the node with its two children. On the last level the children are -1, and drawing skips
// them.
void CUIGuildMemberMgr::SelectLinkNode(int node) {
    if (node < 0 || node >= kNodeCount) return;
    int left = -1, right = -1;
    GetChildNodes(node, left, right);
    m_linkSelection = {{node, left, right}};
}

void CUIGuildMemberMgr::DrawLinkView(const CUIControlBase* area, const CUIControlBase* labelArea,
                                     const CUIControlScrollBar* bar) {
    if (!area || !labelArea || !bar) return;
    gfx::Texture* boxes[12];
    for (int i = 0; i < 12; ++i)
        if (!(boxes[i] = m_memberPage->GetRankBoxImage(i))) return;
    CUITextureMgr* registry = CUITextureMgr::GetInstance();
    gfx::Texture* labels[10];
    for (int j = 0; j < 10; ++j)
        if (!registry || !(labels[j] = registry->GetImageTexture(kLevelLabelImage + j))) return;
    const UIClipRect clip = AreaRect(*area);
    // The bar's position shifts the content by whole lines, with 10 pixels of space above the
    // first. HitLinkNode must use the same origin, or clicks would land on other nodes than those
    // drawn.
    const int originY = area->GetY() - bar->GetPos() * kLinkLineHeight + 10;
    const auto boxInside = [&](const LinkRow& row, int& x, int& y) {
        x = area->GetX() + row.x;
        y = originY + row.y;
        // Only boxes that lie entirely inside the area are drawn. The captions are shown without a
        // clip rectangle, so those of a half-visible box could run over the edge.
        return x >= clip.left && x + kLinkBoxWidth <= clip.right && y >= clip.top && y + kLinkBoxHeight <= clip.bottom;
    };
    CUIControlTextBox text;
    text.SetShorten(true);
    text.SetSize(80, 14);
    for (const LinkRow& row : m_linkRows) {
        int x = 0, y = 0;
        if (!boxInside(row, x, y)) continue;
        DrawImageClipped(x, y, -1, -1, row.hasMember ? boxes[RankImageIndex(row.rank)] : boxes[10], 0, 0, 0.0f, 0, &clip);
        if (!row.hasMember) continue;
        // The pairs hold references to the row's strings, so no text is copied for each frame; the
        // number is the line's distance from the top of the box.
        for (const auto& [line, dy] : {std::pair<const std::string&, int>{row.name, 3}, {row.rankText, 18}}) {
            text.SetPosition(x + 3, y + dy);
            text.SetText(line);
            text.Show();
        }
    }
    // Drawn after all boxes so that the markers lie over them. Unlike the boxes, they are clipped
    // at the edge rather than left out.
    for (int node : m_linkSelection) {
        if (node < 0 || size_t(node) >= m_linkRows.size()) continue;
        const LinkRow& row = m_linkRows[size_t(node)];
        DrawImageClipped(area->GetX() + row.x - 5, originY + row.y - 6, -1, -1, boxes[11], 0, 0, 0.0f, 0, &clip);
    }
    // Labels sit 93 pixels left of the chart area and need their own clip rectangle; that of the
    // area would cut them away.
    const UIClipRect labelClip = AreaRect(*labelArea);
    for (size_t j = 0; j < m_levelLabels.size() && j < 10; ++j)
        DrawImageClipped(m_levelLabels[j].x + area->GetX(), originY + m_levelLabels[j].y, -1, -1, labels[j], 0, 0, 0.0f, 0,
                         &labelClip);
}

bool CUIGuildMemberMgr::HitLinkNode(int x, int y, const UIClipRect& area, const CUIControlScrollBar* bar) {
    if (!bar) return false;
    const int originY = area.top - bar->GetPos() * kLinkLineHeight + 10;
    for (const LinkRow& row : m_linkRows) {
        const int bx = area.left + row.x, by = originY + row.y;
        // Skips the boxes that DrawLinkView leaves out, so a node that cannot be seen cannot be
        // selected.
        if (bx < area.left || bx + kLinkBoxWidth > area.right || by < area.top || by + kLinkBoxHeight > area.bottom) continue;
        if (Inside(x, y, bx, by, kDetailWidth, kLinkBoxHeight)) {
            SelectLinkNode(row.node);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- helpers of the chart boxes

bool CUIGuildMemberMgr::SendPlace(uint32_t characterId, int level, int slot) {
    return SendGuildChartPlace(characterId, uint8_t(level), uint16_t(slot)) == 0;
}

// Only the id is held during a carry, and the member is looked up on every call. An id of 0 means
// that nobody is carried.
GuildMemberInfo* CUIGuildMemberMgr::CarriedMember() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || !mouse->guildMemberId || !g_pGuildDataMgr) return nullptr;
    return g_pGuildDataMgr->FindMemberInfo(mouse->guildMemberId);
}

// Passing null ends the carry.
void CUIGuildMemberMgr::Carry(const GuildMemberInfo* member) {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->guildMemberId = member ? member->characterId : 0;
}

// Sends a request at most and does not touch the chart itself. The carry ends whether or not a
// request goes out.
void CUIGuildMemberMgr::DropCarriedOn(int level, int slot) {
    const GuildMemberInfo* carried = CarriedMember();
    if (!carried) return;
    // The member at level 1, slot 1 holds the root and cannot be moved by dropping; the player
    // only gets a message.
    if (carried->formationLevel == 1 && carried->formationSlot == 1) hud::ChatLine(hud::GameText(kMasterDropText), 12);
    else if (carried->formationLevel > 1 && carried->formationSlot > 1) hud::ChatLine(hud::GameText(kPlacedDropText), 12);
    else SendPlace(carried->characterId, level, slot);
    Carry(nullptr);
}

// Nothing is removed here. The message box receives the member's kindWord and character id along
// with the question.
void CUIGuildMemberMgr::AskTakeOff(const GuildMemberInfo& member) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    CUIMsgBox* box = boxes->ShowMsgBox(0, kTakeOffBox, int(member.kindWord), int(member.characterId), 0, 0, 0, 0,
                                       hud::GameText(kTakeOffText), true, true);
    if (box) box->PlaceAboveCentre();
}

bool CUIGuildMemberMgr::OpenChatWith(const std::string& name) {
    CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find();
    if (!talks) return false;
    talks->OpenWhisper(0, name.c_str());
    return true;
}

// ---------------------------------------------------------------- input and frame

bool CUIGuildMemberMgr::PopupTakes(bool taken) {
    if (!taken) m_popup = nullptr;
    return taken;
}

bool CUIGuildMemberMgr::OnLButtonDown() {
    if (m_popup && PopupTakes(m_popup->OnLButtonDown())) return true;
    if (m_currentPage && m_currentPage->OnLButtonDown()) return true;
    for (CUIBase* box : m_boxes)
        if (box->OnLButtonDown()) return true;
    return false;
}

bool CUIGuildMemberMgr::OnLButtonUp() {
    // Comes before every early return, so a drag from the list ends even when the chart or the
    // popup takes the release.
    m_memberPage->EndDrag();
    if (!OpenDialog() && OnChartClick()) return true;
    if (m_popup && PopupTakes(m_popup->OnLButtonUp())) return true;
    if (m_currentPage && m_currentPage->OnLButtonUp()) return true;
    for (CUIBase* box : m_boxes)
        if (box->OnLButtonUp()) return true;
    return false;
}

bool CUIGuildMemberMgr::OnLButtonDblClk() {
    if (m_popup && PopupTakes(m_popup->OnLButtonDblClk())) return true;
    return !OpenDialog() && AskRemoveFromChartAt();
}

// Everyone gets the move, with no early exit, but only the page's answer is returned.
bool CUIGuildMemberMgr::OnMouseMove() {
    if (m_popup) m_popup->OnMouseMove();
    bool taken = m_currentPage && m_currentPage->OnMouseMove();
    for (CUIBase* box : m_boxes) box->OnMouseMove();
    return taken;
}

bool CUIGuildMemberMgr::OnRButtonUp() { return !OpenDialog() && OpenMemberMenuAt(); }

// The wheel leaves the popup open even when the popup does not use it.
bool CUIGuildMemberMgr::OnMouseWheel(int delta) {
    if (m_popup && m_popup->OnMouseWheel(delta)) return true;
    return m_currentPage && m_currentPage->OnMouseWheel(delta);
}

void CUIGuildMemberMgr::Update(float seconds) {
    if (m_currentPage) m_currentPage->Update(seconds);
    if (m_popup) m_popup->Update(seconds);
}

void CUIGuildMemberMgr::Show() {
    if (m_currentPage) m_currentPage->Show();
    // Drawn after the page so that the menu lies on top.
    if (m_popup) m_popup->Show();
}

void CUIGuildMemberMgr::Activate() {
    CUIBase::Activate();
    if (m_currentPage) m_currentPage->Activate();
    // Showing or hiding the window drops the popup, so an old menu does not come back with it.
    m_popup = nullptr;
}

void CUIGuildMemberMgr::Deactivate() {
    CUIBase::Deactivate();
    if (m_currentPage) m_currentPage->Deactivate();
    m_popup = nullptr;
}

// Moves the hidden page as well, so it is in place when ShowPage switches to it. The window takes
// its size from the current page and keeps the old size when there is none.
void CUIGuildMemberMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    m_memberPage->SetPosition(x, y);
    m_masterPage->SetPosition(x, y);
    if (m_popup) m_popup->SetPosition(x, y);
    if (m_currentPage) {
        m_width = m_currentPage->GetWidth();
        m_height = m_currentPage->GetHeight();
    }
}

bool CUIGuildMemberMgr::HitTest() {
    if (m_popup && m_popup->HitTest()) return true;
    // The node boxes are never drawn: they do not claim the cursor for this window.
    return m_currentPage && m_currentPage->HitTest();
}
