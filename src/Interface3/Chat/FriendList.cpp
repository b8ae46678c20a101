/*
 * Runs the messenger's friend page: it turns server records into rows, mirrors them in a list box
 * and acts on the page's buttons. Adding, deleting and refreshing only send requests; the rows
 * change when SetFriendList, OnFriendAdded or OnFriendDeleted is called. The selection is an index
 * into the rows, so rebuilding the list clears it. While the name dialog is open it receives mouse
 * presses, moves and releases in place of the page, and both Update and OnLButtonUp look for its
 * answer.
 */
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIChatBaseWindow.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/MessengerMessages.h"
#include "Skill/PartyMgr.h"
#include "tables/RegionTable.h"
#include "tables/TextMgr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFriendOnlineText = 7814, kFriendOfflineText = 7815, kFriendNoPlaceText = 6118;
constexpr int kFriendAddTitle = 7820, kFriendAddedText = 7818, kFriendDeletedText = 7821;
constexpr int kFriendInviteBoxWindow = 238, kFriendInviteBoxKind = 30;

// The column numbers must keep the order of the arrays given to AddRow, or a heading would sort by
// another column's text. A number outside 0..3 gives the state.
const std::string& FriendKey(const FriendEntry& row, int column) {
    switch (column) {
        case 0: return row.level;
        case 1: return row.name;
        case 2: return row.job;
        case 3: return row.place;
        default: return row.state;
    }
}

// Level compares as a number, the other columns byte-wise.
int CompareFriends(const FriendEntry& a, const FriendEntry& b, int column) {
    // Levels are stored as text, and byte-wise "10" would come before "9".
    if (column == 0) {
        const long x = std::strtol(a.level.c_str(), nullptr, 10), y = std::strtol(b.level.c_str(), nullptr, 10);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return std::strcmp(FriendKey(a, column).c_str(), FriendKey(b, column).c_str());
}

}  // namespace

uint32_t MessengerLe32(const uint8_t* at) {
    // Put together byte by byte, lowest first, so neither the alignment of the pointer nor the
    // byte order of the machine matters: 2C 01 00 00 gives 300.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

std::string MessengerField(const uint8_t* at, size_t width) {
    const char* text = reinterpret_cast<const char*>(at);
    // The last byte of the field is never read as text, so a field of 21 bytes yields at most 20
    // even when no zero ends it. The width must be at least 1, as 0 would wrap round.
    return std::string(text, strnlen(text, width - 1));
}

std::string MessengerPlaceText(uint32_t region, uint32_t room) {
    const CRegionTable* table = GetRegionTable();
    std::string place = table ? table->GetPlaceName(int(region), int(room)) : std::string();
    // A missing table and a place without a name end in the same fallback text.
    return place.empty() ? std::string(hud::GameText(kFriendNoPlaceText)) : place;
}

CFriendList::CFriendList(CPlayerFindMgr* owner) : CMessengerPage(owner, kLayoutFile, kControls) {}

void CFriendList::Activate() {
    m_active = true;
    RequestFriendList();
}

void CFriendList::RequestFriendList() {
    messenger::SendFriendListRequest();
}

void CFriendList::RequestAddFriendByName(const std::string& name) {
    messenger::SendAddFriendByName(name);
}

void CFriendList::RequestAddFriendById(uint32_t playerId) {
    messenger::SendAddFriendById(playerId);
}

void CFriendList::RequestDeleteFriend() {
    // Checked on each use because a rebuilt list leaves the selection at -1. The row itself stays
    // until OnFriendDeleted is called.
    if (m_selected < 0 || m_selected >= m_count) return ShowNoSelection();
    const uint32_t playerId = m_rows[m_selected].id;
    messenger::SendDeleteFriend(playerId);
}

void CFriendList::OpenAddFriendDialog() {
    if (m_owner) m_owner->OpenNameDialog(hud::GameText(kFriendAddTitle));
}

// Reads fixed offsets up to byte 39 without a length check, so the caller must supply at least 40
// bytes: id at 0, job at 4, name at 8, level at 29, online flag at 31, region at 32 and room at
// 36.
void CFriendList::FillRow(FriendEntry& row, const uint8_t* record) const {
    row.id = MessengerLe32(record);
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* job = texts ? texts->GetJobText(MessengerLe32(record + 4)) : nullptr;
    row.job = job ? job : "";
    row.name = MessengerField(record + 8, 21);
    // Two bytes, low one first: 2C 01 becomes "300".
    row.level = std::to_string(unsigned(record[29]) | unsigned(record[30]) << 8);
    // Only the text is kept, not the flag. IsSelectedOnline compares with this same text, so both
    // have to use the same text number.
    row.state = hud::GameText(record[31] != 0 ? kFriendOnlineText : kFriendOfflineText);
    row.place = MessengerPlaceText(MessengerLe32(record + 32), MessengerLe32(record + 36));
}

void CFriendList::SetFriendList(const uint8_t* message, size_t size) {
    m_selected = -1;
    // The display holds 80 rows, and no more than the message carries.
    m_count = FillRowsFromList(m_rows, kMaxRows, message, size, kRecordSize,
                               [this](FriendEntry& row, const uint8_t* record) { FillRow(row, record); });
    RefreshList();
}

void CFriendList::OnFriendAdded(const uint8_t* record) {
    // This must come before the next line, which takes the slot at m_count and would step past the
    // last row of a full list.
    if (m_count >= kMaxRows) return messenger::ShowResult(6);
    FriendEntry& row = m_rows[m_count++];
    FillRow(row, record);
    const std::string columns[5] = {row.level, row.name, row.job, row.place, row.state};
    // The row goes to the end of the list box without a rebuild, so the selection stays, and the
    // new friend is not sorted in until a heading is clicked.
    AddRow(ListBox(kList), columns, 5);
    hud::ChatLine(row.name + hud::GameText(kFriendAddedText), 6);
}

void CFriendList::OnFriendDeleted(uint32_t playerId) {
    // Removing rows moves the later ones up, so the box is rebuilt from the rows and the old
    // selection dropped.
    m_count = RemoveRowsWithId(m_rows, m_count, playerId, kFriendDeletedText);
    RefreshList();
}

const char* CFriendList::FindNameById(uint32_t playerId) const {
    for (int i = 0; i < m_count; ++i)
        if (m_rows[i].id == playerId) return m_rows[i].name.c_str();
    return nullptr;
}

void CFriendList::OnFriendInvite(uint32_t inviterId, const std::string& name) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    // An invite box still open is closed first, so a later invitation takes its place.
    boxes->CloseBoxes(kFriendInviteBoxWindow, kFriendInviteBoxKind, false);
    boxes->ShowFriendInvite(0, int(inviterId), name.c_str());
}

bool CFriendList::IsSelectedOnline() const {
    return m_selected >= 0 && m_selected < m_count && m_rows[m_selected].state == hud::GameText(kFriendOnlineText);
}

void CFriendList::RefreshList() {
    CUIControlListBox* list = ResetList(kList, kFirstHead, 5);
    // Without a list box the loop is skipped, but the selection is still cleared below.
    for (int i = 0; i < m_count && list; ++i) {
        const FriendEntry& row = m_rows[i];
        const std::string columns[5] = {row.level, row.name, row.job, row.place, row.state};
        AddRow(list, columns, 5);
    }
    if (list) list->RebuildRows();
    // After a sort or a removal the old index could name a different friend, and a delete or
    // whisper would then reach the wrong person.
    m_selected = -1;
}

void CFriendList::SortBy(int column) {
    if (column < 0 || column > 4) return;
    // Each column remembers its own direction, which is reversed after use, so two clicks on one
    // heading give opposite orders.
    const bool descending = m_descending[column];
    SortRows(m_rows, m_count, descending,
             [column](const FriendEntry& a, const FriendEntry& b) { return CompareFriends(a, b, column); });
    m_descending[column] = !descending;
    RefreshList();
}

// Guards the methods that act on the selected friend: they index m_rows without a check of their
// own, so they may only be called after this has returned true. On failure the player has already
// been told why.
bool CFriendList::SelectedOnlineOrSay() const {
    if (m_selected < 0 || m_selected >= m_count) {
        ShowNoSelection();
        return false;
    }
    if (!IsSelectedOnline()) {
        messenger::ShowResult(3);
        return false;
    }
    return true;
}

// Needs a valid selection, which the button handler makes sure of through SelectedOnlineOrSay.
void CFriendList::WhisperSelected() {
    if (CUIOneToOneChatMgr* whispers = CUIOneToOneChatMgr::Find())
        whispers->OpenWhisper(0, m_rows[m_selected].name.c_str());
}

void CFriendList::InviteSelectedToParty() {
    CPlayer* self = g_pPlayerEntity;
    if (CPartyMgr* party = self ? self->GetParty() : nullptr) party->InviteByName(m_rows[m_selected].name);
}

void MessengerChatWhisper(const std::string& name) {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    EditTextInputClass* input = pool ? pool->GetCurrentInput() : nullptr;
    CChatWindows* chat = CChatWindows::GetInstance();
    if (!input || !chat) return;
    // Both names are set alike, so a pending name from an earlier whisper cannot replace this one
    // when the input prefix is next built.
    chat->SetWhisperTarget(name.c_str());
    chat->SetPendingWhisperTarget(name.c_str());
    input->BeginInput();
    CUIChatBaseWindow* window = chat->FindChatWindowByEditHandle(input);
    if (!window) return;
    // The type is set before the prefix is refreshed so that the refresh already finds the window
    // in whisper mode.
    window->SetChatType(5);
    window->RefreshInputPrefix();
    if (EditTextInputClass* box = window->GetInputEditBox()) {
        box->ClearText();
        box->BeginInput();
    }
}

void CFriendList::ChatWhisperSelected() { MessengerChatWhisper(m_rows[m_selected].name); }

void CFriendList::TakeDialogAnswer() {
    CUIChildDlg* dialog = m_owner ? m_owner->GetNameDialog() : nullptr;
    if (!dialog) return;
    // 1 sends the typed name and 2 just closes; with other values the dialog is still waiting and
    // stays open.
    if (dialog->result == 1) {
        std::string name = dialog->GetEditText();
        // Counted in bytes, and cut before sending so the request does not carry more than
        // kNameMax.
        if (name.size() > size_t(CPlayerFindMgr::kNameMax)) name.resize(size_t(CPlayerFindMgr::kNameMax));
        RequestAddFriendByName(name);
        m_owner->CloseDialogs();
    } else if (dialog->result == 2) {
        m_owner->CloseDialogs();
    }
}

bool CFriendList::OnLButtonDown() {
    if (CUIChildDlg* dialog = m_owner ? m_owner->GetNameDialog() : nullptr) return dialog->OnLButtonDown();
    return PressControls();
}

bool CFriendList::OnMouseMove() {
    if (CUIChildDlg* dialog = m_owner ? m_owner->GetNameDialog() : nullptr) return dialog->OnMouseMove();
    return DragMessenger();
}

bool CFriendList::OnMouseWheel(int delta) {
    // Unlike presses and moves, the wheel goes to the list even while the name dialog is open.
    CUIControlListBox* list = ListBox(kList);
    return list && list->OnMouseWheel(delta);
}

void CFriendList::Update(float seconds) {
    if (CUIChildDlg* dialog = m_owner ? m_owner->GetNameDialog() : nullptr) {
        dialog->Update(seconds);
        // Looked at here too, so an answer that did not come from a mouse release is still picked
        // up.
        TakeDialogAnswer();
    }
}

bool CFriendList::OnLButtonUp() {
    if (CUIChildDlg* dialog = m_owner ? m_owner->GetNameDialog() : nullptr) {
        // Kept in a variable because TakeDialogAnswer may close the dialog, which must not be used
        // after that.
        const bool taken = dialog->OnLButtonUp();
        TakeDialogAnswer();
        return taken;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        // The first control that takes the release handles it and the loop ends there, so nothing
        // more of the page is walked after an action has closed or switched it.
        if (!GetControl(index)->OnLButtonUp()) continue;
        if (index == kList) {
            TakeListSelection(kList);
            return true;
        }
        if ((index >= kClose && index <= kRefresh) || index >= kFirstSort) hud::PlayUiSound("click.wav");
        // On a battlefield adding, both kinds of whisper and party invitations do nothing, while
        // deleting, refreshing, sorting and changing pages still work.
        const bool battlefield = PvPBattlefieldState::IsInBattlefield();
        switch (index) {
            case kClose: CloseMessenger(); break;
            case kBlockTab: SwitchTo(CPlayerFindMgr::kBlockPage); break;
            case kSearchTab: SwitchTo(CPlayerFindMgr::kSearchPage); break;
            case kAdd:
                if (!battlefield) OpenAddFriendDialog();
                break;
            case kDelete: RequestDeleteFriend(); break;
            case kWhisper:
                // The selection is tested last because that test posts a message when it fails; a
                // button that is disabled anyway should stay quiet.
                if (!battlefield && CUIOneToOneChatMgr::Find() && SelectedOnlineOrSay()) WhisperSelected();
                break;
            case kParty:
                if (!battlefield && SelectedOnlineOrSay()) InviteSelectedToParty();
                break;
            case kChatWhisper:
                if (!battlefield && SelectedOnlineOrSay()) ChatWhisperSelected();
                break;
            case kRefresh: RequestFriendList(); break;
            default:
                // The five headings follow one another from kFirstSort, so the distance from it is
                // the column: kFirstSort + 2 sorts by job.
                if (index >= kFirstSort && index < kFirstSort + 5) SortBy(index - kFirstSort);
                break;
        }
        return true;
    }
    return false;
}

void CFriendList::Show() {
    // Drawing order decides what lies on top: images first, then the controls, and the name dialog
    // over both.
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (CUIChildDlg* dialog = m_owner ? m_owner->GetNameDialog() : nullptr) dialog->Show();
}
