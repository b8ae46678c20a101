/*
 * Runs two pages of the guild window, a member list and an editor for rights and grades, on one
 * shared base that handles tabs, dialogs, dragging and the name box. Both read the live member
 * table of the guild data manager and draw the chart of their member manager. A release goes first
 * to an open dialog, then to the derived page's OnPageButton and last to the base's switch. Dialog
 * answers are polled in Update, not taken in the click. Whoever sorts or erases in the table must
 * call RebuildNodeTable afterwards, because the chart holds table indexes.
 */
#include "Interface3/Guild/UIGuildMember.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"
#include "Interface3/Guild/UINewGuildViewUserLink.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/GuildRequests.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

constexpr int kModeRefusedText = 2407;

uint32_t OwnId() { return g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0; }

bool SelfIsMaster() { return g_pGuildDataMgr && g_pGuildDataMgr->IsOwnMaster(); }

// Hands out the live table, not a copy, because SortList and RemoveMember change it in place. It
// is null while there is no data manager, so callers test it first.
std::vector<GuildMemberInfo>* Members() { return g_pGuildDataMgr ? &g_pGuildDataMgr->memberInfos : nullptr; }

// Finds the first exact match, with case counting. The pointer leads into the table's vector, so
// it must not be kept across a sort, an erase or a reload.
GuildMemberInfo* MemberNamed(const std::string& name) {
    if (auto* members = Members())
        for (GuildMemberInfo& m : *members)
            if (m.name == name) return &m;
    return nullptr;
}

std::string JobText(uint32_t kindWord) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* job = texts ? texts->GetJobText(kindWord) : nullptr;
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one.
    return job ? job : "";
}

// Does nothing if the index is not a text box. Shortening is only ever switched on here; passing
// false leaves the box's setting as it was.
void SetBoxText(const CUIBase& window, int index, const std::string& text, bool shorten = false) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) {
        if (shorten) box->SetShorten(true);
        box->SetText(text);
    }
}

}  // namespace

// ---------------------------------------------------------------- both pages

CUIGuildMemberPageBase::CUIGuildMemberPageBase(int windowId, const char* layout, size_t controls,
                                               const Indexes& indexes, CUIGuildMemberMgr* manager)
    : CUIBase(windowId), m_manager(manager), m_indexes(indexes) {
    LoadLayout(layout);
    // On a mismatch the derived constructor still runs after this return, which is why
    // CUIGuildMember tests IsOpenable before it touches its controls.
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(m_indexes.nameEdit))) {
        edit->CreateInput(1, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kInputMax);
        edit->SetText("");
    }
}

void CUIGuildMemberPageBase::Post(int textId) const { hud::ChatLine(hud::GameText(textId), 12); }

void CUIGuildMemberPageBase::SetGuildName(const std::string& text) { SetBoxText(*this, kGuildName, text); }

void CUIGuildMemberPageBase::SetMemberCount(int online, int ranked) {
    char text[48];
    std::snprintf(text, sizeof text, "%d  /  %d", online, ranked);
    SetBoxText(*this, m_indexes.count, text);
}

// Each box owns two neighbouring text controls, name first: box 2 writes firstDetail + 4 and
// firstDetail + 5.
void CUIGuildMemberPageBase::SetDetailTexts(int box, const std::string& name, const std::string& rankText) {
    if (box < 0 || box > 3) return;
    SetBoxText(*this, m_indexes.firstDetail + 2 * box, name, true);
    SetBoxText(*this, m_indexes.firstDetail + 2 * box + 1, rankText, true);
}

// Labels the ten visible ranks downwards from the given one: rank 10 gives 10 in the first label
// and 1 in the last. A rank outside 1 to 10 leaves the labels as they are.
void CUIGuildMemberPageBase::SetRankLabels(int rank) {
    if (rank < 1 || rank > 10) return;
    const std::string label = hud::GameText(CUIGuildMemberMgr::kRankText);
    for (int i = 0; i < 10; ++i) {
        const int value = rank - i;
        SetBoxText(*this, m_indexes.firstRankLabel + i, value < 0 ? std::string("...") : label + " " + std::to_string(std::max(value, 1)));
    }
}

void CUIGuildMemberPageBase::SetNameInput(const std::string& text) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(m_indexes.nameEdit))) edit->SetText(text.c_str());
}

// The buffer starts zeroed, so a missing edit box reads as an empty name.
std::string CUIGuildMemberPageBase::GetNameInput() const {
    char text[1024] = {};
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(m_indexes.nameEdit))) edit->GetText(text);
    return text;
}

// Makes the player's own place the chart's current node. Level 0 with slot 0 means that he has no
// place, which only posts a text.
void CUIGuildMemberPageBase::ShowOwnPlace() {
    const auto* members = Members();
    if (!members) return;
    for (const GuildMemberInfo& m : *members) {
        if (m.characterId != OwnId()) continue;
        // The member page's text 17, the master page's text 7751.
        if (m.formationLevel == 0 && m.formationSlot == 0) return Post(m_indexes.noOwnPlaceText);
        // Slots are stored from 1 while the node lookup counts from 0, hence the minus one; a
        // negative result means there is no such node and the chart stays put.
        const int node = CUIGuildMemberMgr::GetNodeIndex(m.formationLevel, m.formationSlot - 1);
        if (node >= 0) m_manager->SetCurrentNode(node);
        return;
    }
}

// While a dialog is open it takes every press, so nothing on the page beneath can react. Otherwise
// the first control that accepts the press ends the search.
bool CUIGuildMemberPageBase::OnLButtonDown() {
    if (CUIChildDlg* dialog = m_manager->OpenDialog()) {
        dialog->OnLButtonDown();
        return true;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonDown()) continue;
        if (i == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps the cursor's distance from the window's corner: a press at 130 on a window at
            // 100 stores 30, and OnMouseMove later places the group at cursor minus 30. Without it
            // the window would jump to the cursor.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
            m_titleHeld = true;
        }
        return true;
    }
    return IsMouseInRect();
}

bool CUIGuildMemberPageBase::OnLButtonUp() {
    // Cleared before the dialog test, or a release that goes to a dialog would leave the window
    // following the cursor.
    m_titleHeld = false;
    if (CUIChildDlg* dialog = m_manager->OpenDialog()) {
        dialog->OnLButtonUp();
        return true;
    }
    const int index = ReleasedControlIndex();
    if (index < 0) return IsMouseInRect();
    // The derived page is asked first; the switch below sees only the indexes it refuses.
    if (OnPageButton(index)) return true;
    CGuildWindowMgr3* group = m_manager->GetOwner();
    switch (index) {
        case kClose:
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = group ? group->GetManager() : nullptr) ui->CloseWindow(CGuildWindowMgr3::kWindowId);
            break;
        case kFirstTab:
        case kFirstTab + 1:
        case kFirstTab + 2: {
            hud::PlayUiSound("click.wav");
            static constexpr int kTabs[3] = {CGuildWindowMgr3::kMessagePage, CGuildWindowMgr3::kSkillPage,
                                             CGuildWindowMgr3::kHelpPage};
            if (group) group->ShowPage(kTabs[index - kFirstTab]);
            break;
        }
        case kNameDialogButton:
            hud::PlayUiSound("click.wav");
            if (SelfIsMaster()) m_manager->OpenNameDialog();
            else if (!IsMasterPage()) Post(kNotMasterNameText);
            break;
        case kLeave:
            hud::PlayUiSound("click.wav");
            // A guild id equal to the own character id marks the player as the one who may not
            // leave. He gets a text on the member page and nothing but the click sound on the
            // master page, as does a player whose guild id is 0.
            if (g_pGuildDataMgr && g_pGuildDataMgr->guildId != 0 && uint32_t(g_pGuildDataMgr->guildId) != OwnId())
                g_pGuildDataMgr->ConfirmLeaveGuild3();
            else if (!IsMasterPage()) Post(kMasterLeaveText);
            break;
        case kDisband:
            hud::PlayUiSound("click.wav");
            if (SelfIsMaster()) m_manager->OpenDisbandConfirm();
            else if (!IsMasterPage()) Post(kNotMasterDisbandText);
            break;
        case kOtherPage:
            hud::PlayUiSound("click.wav");
            m_manager->ShowPage(m_indexes.otherPage);
            break;
        default:
            // These indexes differ between the two pages and come from m_indexes at run time, so
            // they cannot be case labels.
            if (index == m_indexes.ownPlace) {
                ShowOwnPlace();
            } else if (index == m_indexes.notAvailable1 || index == m_indexes.notAvailable2) {
                CUIGuildMemberMgr::ShowNotAvailable();
            } else if (index == m_indexes.linkView) {
                hud::PlayUiSound("click.wav");
                CUIMgr* ui = group ? group->GetManager() : nullptr;
                auto* view = ui ? dynamic_cast<CUINewGuildViewUserLink*>(ui->FindWindowById(CUINewGuildViewUserLink::kWindowId)) : nullptr;
                // A view that is already open keeps its link; a closed one is linked to this
                // manager before it opens.
                if (view && !view->IsActive()) {
                    view->Link(m_manager);
                    ui->OpenWindow(CUINewGuildViewUserLink::kWindowId, 0);
                }
            }
            break;
    }
    return true;
}

bool CUIGuildMemberPageBase::OnMouseMove() {
    // All existing dialogs get the movement, and the page's controls below get it too, even while
    // a dialog is open or the title is held.
    for (CUIChildDlg* dialog : {m_manager->GetNameDialog(), m_manager->GetNameConfirm(), m_manager->GetDisbandConfirm()})
        if (dialog) dialog->OnMouseMove();
    if (m_titleHeld && m_manager->GetOwner()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_manager->GetOwner()->MoveGroup(x - m_dragX, y - m_dragY);
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return IsMouseInRect();
}

// Runs once the confirmation is answered with 1, on the name Update stored from the first dialog.
// The name is looked up only now, so a member who has meanwhile left the table is reported as
// unknown.
void CUIGuildMemberPageBase::SendNamedMember() {
    // On the master page a player in mode 2 or 3 may not look members up.
    if (GetId() == CUIGuildMaster::kWindowId && g_pPlayerEntity) {
        const int mode = g_pPlayerEntity->GetAuthorityLevel();
        if (mode == 2 || mode == 3) return Post(kModeRefusedText);
    }
    // The name check refused anything longer; an empty name does nothing.
    if (m_typedName.empty() || m_typedName.size() > size_t(kNameMax)) return;
    const GuildMemberInfo* member = MemberNamed(m_typedName);
    // The master page's text 60021, the member page's text 7645.
    if (!member) return Post(m_indexes.unknownNameText);
    const uint32_t id = member->characterId;
    // The request carries the character id, not the typed name.
    SendOldGuildNamedMember(id);
}

// Drives the dialogs in order: name, its confirmation, then disbanding. Result 0 means still
// undecided and returns at once, so a later dialog waits; 1 means accepted, and any other value
// just closes the dialog.
void CUIGuildMemberPageBase::Update(float seconds) {
    if (CUIChildDlg* dialog = m_manager->GetNameDialog()) {
        dialog->Update(seconds);
        if (dialog->result == 0) return;
        if (dialog->result == 1) {
            m_typedName = dialog->GetEditText();
            FontClass* fonts = FontClass::GetInstance();
            // Without the font class the name counts as refused, with code 7. A refused name falls
            // through to the close below, so the player has to open the dialog again.
            const int code = fonts ? fonts->CheckGuildName(m_typedName.c_str()) : 7;
            if (code != 0) {
                if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowNameCheckError(code);
            } else {
                // m_typedName already holds the text, so the name dialog can go before the
                // confirmation opens. The return leaves the new dialog to the next Update.
                m_manager->CloseNameDialog();
                m_manager->OpenNameConfirm();
                return;
            }
        }
        m_manager->CloseNameDialog();
    }
    if (CUIChildDlg* dialog = m_manager->GetNameConfirm()) {
        dialog->Update(seconds);
        if (dialog->result == 0) return;
        if (dialog->result == 1) SendNamedMember();
        m_manager->CloseNameConfirm();
    }
    if (CUIChildDlg* dialog = m_manager->GetDisbandConfirm()) {
        dialog->Update(seconds);
        if (dialog->result == 0) return;
        if (dialog->result == 1) SendOldGuildDisband();
        m_manager->CloseDisbandConfirm();
    }
}

// Draws the images, then the chart, then the controls on top. The skip function names the controls
// this pass must leave out; it is a plain function pointer, so a lambda passed here cannot capture
// anything.
void CUIGuildMemberPageBase::ShowPage(bool (*skip)(int index)) {
    for (CUIControlBase* image : m_images) DrawControl(image);
    m_manager->DrawChart(GetChartArea());
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->GetType() == CUIControlBase::kImage && !control->IsVisible()) continue;
        if (!skip(int(i))) DrawControl(control);
    }
}

// ---------------------------------------------------------------- member list page

CUIGuildMember::CUIGuildMember(CUIGuildMemberMgr* manager)
    : CUIGuildMemberPageBase(kWindowId, "Guild_1_1.ui", kControlCount,
                             {kNameEdit, kCount, kFirstDetail, kFirstRankLabel, kOwnPlace, 21, 22, kLinkView,
                              CUIGuildMaster::kWindowId, kNoPlaceText, 60021},
                             manager) {
    if (!IsOpenable()) return;
    SetShowOffline(true);
    if (auto* combo = dynamic_cast<CUIControlComboBox*>(GetControl(kColumnCombo))) {
        // An entry's position is used as the column number by ChooseColumn, so the order of these
        // texts must match the cases in ColumnCell and CompareMembers.
        for (int text : kColumnTexts) combo->AddString(hud::GameText(text), 13);
        combo->SetCurSel(0);
    }
    if (auto* label = dynamic_cast<CUIControlTextBox*>(GetControl(kDragLabel))) {
        label->SetBold(true);
        label->SetFontSize(13);
    }
}

void CUIGuildMember::SetShowOffline(bool on) {
    m_showOffline = on;
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kShowOffline))) box->SetCheck(on);
}

gfx::Texture* CUIGuildMember::GetRankDotImage(int i) const {
    // 0 to 9 pick the ten controls from kFirstDot upwards, 10 the current marker; any other number
    // becomes -1, which is no control.
    const int index = i >= 0 && i <= 9 ? kFirstDot + i : i == 10 ? kCurrentMarker : -1;
    auto* image = dynamic_cast<CUIControlImage*>(GetControl(index));
    return image ? InterfaceImageTexture(image->GetImageId()) : nullptr;
}

gfx::Texture* CUIGuildMember::GetRankBoxImage(int i) const {
    // The boxes run backwards through the layout: 0 is control 47 and 9 is control 38. Numbers 10
    // and 11 pick the empty box and the selection marker.
    const int index = i >= 0 && i <= 9 ? 47 - i : i == 10 ? kEmptyBox : i == 11 ? kSelectionMarker : -1;
    auto* image = dynamic_cast<CUIControlImage*>(GetControl(index));
    return image ? InterfaceImageTexture(image->GetImageId()) : nullptr;
}

void CUIGuildMember::ClearList() {
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) list->ResetContent();
}

// Gives the text of the second column for the chosen sort column; an unknown column gives an empty
// cell. A member with a place gets it appended whatever the column is.
std::string CUIGuildMember::ColumnCell(const GuildMemberInfo& m, int column) {
    char text[64] = {};
    switch (column) {
        case 0: std::snprintf(text, sizeof text, "%d", m.level); break;
        case 1: std::snprintf(text, sizeof text, "%d", m.slotValue); break;
        case 2: std::snprintf(text, sizeof text, "%s", m.name.c_str()); break;
        case 3: std::snprintf(text, sizeof text, "%s", JobText(m.kindWord).c_str()); break;
        // The amount comes in two 32-bit halves, value1 low and value2 high: 5 and 1 make
        // 4294967301. The cast to uint32_t comes first so that a negative low half does not spread
        // its sign into the high one. CompareMembers joins them in the same way.
        case 4: std::snprintf(text, sizeof text, "%" PRId64, int64_t(uint64_t(uint32_t(m.value1)) | (uint64_t(uint32_t(m.value2)) << 32))); break;
        case 5: std::snprintf(text, sizeof text, "%s", GuildDataManager::GetGradeName(m.grade).c_str()); break;
        default: break;
    }
    std::string cell = text;
    if (m.formationLevel > 0 && m.formationSlot > 0) {
        char place[32];
        // Levels are shown counted from the other end: level 8, slot 2 reads "(3/2)", and level 10
        // reads as 1.
        std::snprintf(place, sizeof place, "  (%d/%d)", 11 - m.formationLevel, m.formationSlot);
        cell += place;
    }
    return cell;
}

int CUIGuildMember::SecondColumnWidth(const CUIControlListBox& list) {
    // 128 pixels where the list leaves the names as much; on a narrower list half its text width, so
    // that a name and its level stay whole beside the column ("Demo (30)" read "Demo (3" on the sample's
    // list of 180).
    const int text = list.GetWidth() - list.GetLeftMargin() - list.GetRightMargin();
    // A text width of 160 gives 80 and one of 300 gives 128. The inner max keeps a list narrower
    // than its margins from giving a negative width.
    return std::min(kColumnWidth, std::max(0, text / 2));
}

void CUIGuildMember::AddRow(const GuildMemberInfo& m) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    const std::string first = m.name + " (" + std::to_string(m.level) + ")";
    const bool placed = m.formationLevel > 0 && m.formationSlot > 0;
    list->AddStringWithTag(first.c_str(), ColumnCell(m, s_sortColumn).c_str(), placed ? kPlacedColour : kUnplacedColour, true);
    // The row carries the character id instead of a table index, so it still finds its member
    // after the table is sorted or shortened.
    list->SetItemData(list->GetCount() - 1, intptr_t(m.characterId));
}

void CUIGuildMember::RefreshList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    // Saved because the rows are thrown away below, and clamped when restored because the filter
    // may leave fewer rows than before.
    const int scroll = list->GetScrollPos();
    list->SetColumnWidth(1, SecondColumnWidth(*list));
    list->ResetContent();
    if (const auto* members = Members())
        for (const GuildMemberInfo& m : *members)
            if (PassesFilter(m)) AddRow(m);
    list->RebuildRows();
    list->SetScrollPos(std::clamp(scroll, 0, list->GetCount()));
}

// Rebuilds the list with one member on top, followed by the others in table order. The chosen
// member skips the filter; the id test keeps him from appearing twice.
void CUIGuildMember::ShowMemberFirst(const GuildMemberInfo& entry) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    const GuildMemberInfo first = entry;  // the rows are rebuilt from the table it may live in
    list->SetColumnWidth(1, SecondColumnWidth(*list));
    list->ResetContent();
    AddRow(first);
    if (const auto* members = Members())
        for (const GuildMemberInfo& m : *members)
            if (m.characterId != first.characterId && PassesFilter(m)) AddRow(m);
    list->RebuildRows();
    list->SetScrollPos(0);
}

bool CUIGuildMember::CompareMembers(const GuildMemberInfo& a, const GuildMemberInfo& b) {
    // Descending order swaps the operands and does not negate the result: equal members must
    // compare false both ways, which std::sort requires.
    const auto order = [](const auto& x, const auto& y) { return s_ascending ? x < y : y < x; };
    switch (s_sortColumn) {
        case 0: return order(a.level, b.level);
        case 1: return order(a.slotValue, b.slotValue);
        case 2: return order(a.name, b.name);
        // Job and grade are compared by their displayed texts, so the order agrees with what the
        // column shows.
        case 3: return order(JobText(a.kindWord), JobText(b.kindWord));
        case 4: {
            const auto value = [](const GuildMemberInfo& m) {
                return int64_t(uint64_t(uint32_t(m.value1)) | (uint64_t(uint32_t(m.value2)) << 32));
            };
            return order(value(a), value(b));
        }
        case 5: return order(GuildDataManager::GetGradeName(a.grade), GuildDataManager::GetGradeName(b.grade));
        default: return false;
    }
}

// Reorders the shared table itself, not just the rows, so pointers into it now lead to other
// members. Equal members may change places, as std::sort is not stable.
void CUIGuildMember::SortList() {
    if (auto* members = Members()) std::sort(members->begin(), members->end(), CompareMembers);
    // The chart keeps its members by place; their table indexes changed.
    m_manager->RebuildNodeTable();
    RefreshList();
}

void CUIGuildMember::ChooseColumn(int column) {
    // Choosing the column already in use turns the direction round; a new column keeps the present
    // direction.
    if (column == s_sortColumn) s_ascending = !s_ascending;
    s_sortColumn = column;
    SortList();
}

void CUIGuildMember::RemoveMember(uint32_t characterId) {
    auto* members = Members();
    if (!members) return;
    const auto it = std::find_if(members->begin(), members->end(), [&](const GuildMemberInfo& m) { return m.characterId == characterId; });
    if (it == members->end()) return;
    // The caption is found through the member's place, so it must be cleared while the entry still
    // exists. After the erase the later members move down one index, hence the rebuild; the
    // visible list is not refreshed here.
    m_manager->ClearNodeCaption(CUIGuildMemberMgr::NodeOfMember(*it));
    members->erase(it);
    m_manager->RebuildNodeTable();
}

// Searches the rows from the scroll position down, so members above it or hidden by the filter are
// not found. The hit moves to the top and is selected, and its node is marked on the chart if it
// has a place.
void CUIGuildMember::FindByName() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    const std::string name = GetNameInput();
    for (int row = std::max(0, list->GetScrollPos()); row < list->GetCount(); ++row) {
        GuildMemberInfo* m = g_pGuildDataMgr ? g_pGuildDataMgr->FindMemberInfo(uint32_t(list->GetItemData(row))) : nullptr;
        if (!m || m->name != name) continue;
        const GuildMemberInfo found = *m;
        ShowMemberFirst(found);
        list->SetCurSel(0);
        if (found.formationLevel == 0 && found.formationSlot == 0) return Post(kNoPlaceText);
        const int node = CUIGuildMemberMgr::GetNodeIndex(found.formationLevel, found.formationSlot - 1);
        if (node < 0) return Post(CUIGuildMemberMgr::kPositionRangeText);
        m_manager->SetSearchNode(node);
        return;
    }
}

void CUIGuildMember::OnListClick() {
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) PickRow(list->GetCurSel());
}

// Shared by the press and the click on the list. The row stays selected even if its member is no
// longer in the table, but then nobody is carried and the name box keeps its text.
void CUIGuildMember::PickRow(int row) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list || row < 0 || row >= list->GetCount()) return;
    list->SetCurSel(row);
    m_lastRow = row;
    const GuildMemberInfo* m = g_pGuildDataMgr ? g_pGuildDataMgr->FindMemberInfo(uint32_t(list->GetItemData(m_lastRow))) : nullptr;
    if (!m) return;
    const uint8_t authority = g_pPlayerEntity ? g_pPlayerEntity->guildAuthority : 0;
    // Needs bit 0x20 in the player's own guild authority, the bit CountFreeSlots counts as
    // arranging. Without it the click still fills the name box.
    if (authority & 0x20) CUIGuildMemberMgr::Carry(m);
    SetNameInput(m->name);
}

bool CUIGuildMember::OnLButtonDown() {
    const bool taken = CUIGuildMemberPageBase::OnLButtonDown();
    if (!m_manager->OpenDialog())
        if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            if (list->HitTest(x, y)) m_dragging = true;
            // A press on a row picks the member up at once, so he can be dragged onto the chart.
            if (m_dragging && list->GetPressedRow() >= 0) PickRow(list->GetScrollPos() + list->GetPressedRow());
        }
    return taken;
}

bool CUIGuildMember::OnLButtonUp() {
    m_dragging = false;
    auto* combo = dynamic_cast<CUIControlComboBox*>(GetControl(kColumnCombo));
    const bool comboOpen = combo && combo->IsOpen() && !m_manager->OpenDialog();
    if (comboOpen) {
        // The open list lies over the page: the chosen entry is the column, even the one shown.
        const int hovered = combo->GetHoverIndex();
        combo->OnLButtonUp();
        if (hovered >= 0) {
            combo->SetCurSel(hovered);
            if (combo->IsOpen()) combo->OnLButtonUp();
            // Called even for the entry already shown, because that is how the sort direction is
            // reversed.
            ChooseColumn(hovered);
        }
        // The release stops here, so a control lying under the open list is not clicked as well.
        return true;
    }
    return CUIGuildMemberPageBase::OnLButtonUp();
}

// Handles the controls that only this page has; returning false hands the index on to the base's
// switch.
bool CUIGuildMember::OnPageButton(int index) {
    switch (index) {
        case kRefresh:
            hud::PlayUiSound("click.wav");
            m_manager->RefreshMemberList();
            m_manager->RefreshChart();
            return true;
        case kShowOffline:
            SetShowOffline(!m_showOffline);
            RefreshList();
            return true;
        case kFind: FindByName(); return true;
        case kList: OnListClick(); return true;
        default: return false;
    }
}

bool CUIGuildMember::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CUIGuildMember::Show() {
    // Both are held back from the common pass: the combo box is drawn after the other controls so
    // its open list covers them, and the label follows the cursor.
    ShowPage([](int i) { return i == kColumnCombo || i == kDragLabel; });
    DrawControl(GetControl(kColumnCombo));
    auto* label = dynamic_cast<CUIControlTextBox*>(GetControl(kDragLabel));
    if (label && SelfIsMaster()) {
        auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
        // m_lastRow may date from before a refresh, so it is checked against the present row
        // count. When nobody is dragged the label gets an empty text.
        const GuildMemberInfo* m = list && m_dragging && m_lastRow >= 0 && m_lastRow < list->GetCount() && g_pGuildDataMgr
                                       ? g_pGuildDataMgr->FindMemberInfo(uint32_t(list->GetItemData(m_lastRow)))
                                       : nullptr;
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Centres the label on the cursor, with its lower edge 7 pixels below: a width of 80 at
        // cursor 200 starts at 160.
        label->SetPosition(x - label->GetWidth() / 2, y - label->GetHeight() + 7);
        label->SetText(m ? m->name : std::string());
        DrawControl(label);
    }
    m_manager->ShowDialogs();
}

// ---------------------------------------------------------------- master page

CUIGuildMaster::CUIGuildMaster(CUIGuildMemberMgr* manager)
    : CUIGuildMemberPageBase(kWindowId, "Guild_1_2.ui", kControlCount,
                             {kNameEdit, kCount, kFirstDetail, kFirstRankLabel, kOwnPlace, 17, 18, kLinkView,
                              CUIGuildMember::kWindowId, 7751, kUnknownMemberText},
                             manager) {}

void CUIGuildMaster::SetCheck(int index, bool on) {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(index))) box->SetCheck(on);
}

// A zero m_loaded means that no member is being edited, which blocks kApply and keeps the right
// boxes off. The loop relies on the five grade boxes directly following the five right boxes.
void CUIGuildMaster::ClearEditor() {
    m_loaded = 0;
    for (bool& right : m_rights) right = false;
    for (int i = kFirstRight; i < kFirstGrade + 5; ++i) SetCheck(i, false);
    SetBoxText(*this, kLoadedName, "");
}

void CUIGuildMaster::LoadMember() {
    // Cleared before the lookup, so a name that is not found cannot leave the previous member
    // loaded and open to kApply.
    ClearEditor();
    const GuildMemberInfo* m = MemberNamed(GetNameInput());
    if (!m) return Post(kUnknownMemberText);
    m_loaded = m->characterId;
    const bool rights[5] = {m->authority1, m->authority2, m->authority3, m->authority4, m->authority5};
    // Listed from grade 5 down to 1 because box i stands for grade 5 - i, the same rule
    // OnPageButton uses.
    const bool grades[5] = {m->isGrade5, m->isGrade4, m->isGrade3, m->isGrade2, m->isGrade1};
    for (int i = 0; i < 5; ++i) {
        m_rights[i] = rights[i];
        SetCheck(kFirstRight + i, rights[i]);
        SetCheck(kFirstGrade + i, grades[i]);
    }
    m_grade = m->grade;
    SetBoxText(*this, kLoadedName, m->name);
}

// Packs the five rights into the byte the request carries; kRightBits must keep the order of the
// boxes.
uint8_t CUIGuildMaster::RightsByte() const {
    uint8_t bits = 0;
    for (int i = 0; i < 5; ++i)
        if (m_rights[i]) bits |= kRightBits[i];
    return bits;
}

// Subtracts the holders of each right from its limit, 6 for bit 0x20 and 10 for bit 0x80: two
// members with 0x20 leave 4. It uses the table as it stands, so it has to run again after the
// members change.
void CUIGuildMaster::CountFreeSlots() {
    int arranging = 0, broadcast = 0;
    if (const auto* members = Members())
        for (const GuildMemberInfo& m : *members) {
            arranging += (m.authorityBits & 0x20) ? 1 : 0;
            broadcast += (m.authorityBits & 0x80) ? 1 : 0;
        }
    m_freeArranging = 6 - arranging;
    m_freeBroadcast = 10 - broadcast;
}

bool CUIGuildMaster::OnPageButton(int index) {
    if (index >= kFirstRight && index < kFirstGrade + 5) {
        if (!SelfIsMaster()) {
            // Not the master: the box goes back to what the editor holds.
            const int i = index - kFirstRight;
            // Positions 0 to 4 are rights and 5 to 9 grades: position 7 is the third grade box,
            // grade 5 - 2 = 3, and stays checked only if m_grade is 3.
            SetCheck(index, i < 5 ? m_rights[i] : m_grade == 5 - (i - 5));
            return true;
        }
        if (index < kFirstGrade) {
            if (m_loaded) {
                m_rights[index - kFirstRight] = !m_rights[index - kFirstRight];
                SetCheck(index, m_rights[index - kFirstRight]);
            } else {
                // With nobody loaded there is no right to change, so the box is put back to
                // unchecked.
                SetCheck(index, false);
            }
            return true;
        }
        // The grade boxes work as one choice: the first sets 5, the last 1, and the loop leaves
        // only the clicked one checked.
        m_grade = 5 - (index - kFirstGrade);
        for (int i = 0; i < 5; ++i) SetCheck(kFirstGrade + i, kFirstGrade + i == index);
        return true;
    }
    switch (index) {
        case kLoad: LoadMember(); return true;
        case kApply: {
            if (!m_loaded) return true;
            if (!SelfIsMaster()) {
                Post(kNotMasterText);
                return true;
            }
            // Only sends the request; the member table and the editor are not changed here.
            SendOldGuildSetMember(uint32_t(m_loaded), RightsByte(), uint8_t(m_grade));
            return true;
        }
        default: return false;
    }
}

void CUIGuildMaster::Show() {
    // The numbers are written at every draw, so a new count from CountFreeSlots shows without a
    // further call.
    SetBoxText(*this, kFreeArranging, std::to_string(m_freeArranging));
    SetBoxText(*this, kFreeBroadcast, std::to_string(m_freeBroadcast));
    ShowPage([](int i) { return (i >= 19 && i <= 28) || (i >= 52 && i <= 62) || i == 81 || i == 82; });
    // Comes last so that an open dialog lies over the page.
    m_manager->ShowDialogs();
}
