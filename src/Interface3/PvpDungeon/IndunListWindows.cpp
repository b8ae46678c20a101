// The dungeon room list (416), the restriction reset (435), the room's member list (417), the
// party's ready list (419) and the rank notice (433).
#include "EntityObject/DungeonPoints.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/PartyMenu.h"
#include "Interface3/MainInterface/PartyRestrictMenu.h"
#include "Interface3/PvpDungeon/UIIndunList.h"
#include "Interface3/PvpDungeon/UIIndunMemberList.h"
#include "Interface3/PvpDungeon/UIIndunPartyList.h"
#include "Interface3/PvpDungeon/UIIndunRankAlert.h"
#include "Network/IndunMessages.h"
#include "Interface3/PvpDungeon/UIIndunRestrictDelete.h"
#include "Network/IndunRequests.h"
#include "Network/WorldMessageKit.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "rules/IndunSystem.h"
#include "tables/IndunTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kStateOpenText = 11784, kStateRunningText = 11782, kStateClosedText = 11783, kNoTimeText = 11785;
// Numbers of game texts: they are resolved through hud::GameText at the moment a text is drawn.
constexpr int kDayWord = 111002, kHourWord = 518, kMinuteWord = 111004, kSecondWord = 111005;
constexpr int kResetLabel = 11823, kNoResetLabel = 11824, kCloseLabel = 11825, kAskResetText = 11829;
constexpr int kPointsWord = 70512;

// One test covers two cases, a control that is missing and one that is not a text box, because
// dynamic_cast of a null pointer gives null. Either way nothing happens.
void SetText(CUIBase& window, int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control))) box->SetText(text);
}

void ShowControl(CUIBase& window, int control, bool on) {
    if (CUIControlBase* c = window.GetControl(control)) c->SetVisible(on);
}

// Changes both flags together, so a row button hidden through here is disabled as well.
// ShowControl leaves the enabled flag alone, which the reset window uses for a button that is
// visible yet disabled.
void ShowAndEnable(CUIBase& window, int control, bool on) {
    if (CUIControlBase* c = window.GetControl(control)) {
        c->SetVisible(on);
        c->SetEnabled(on);
    }
}

void SetCaption(CUIBase& window, int control, const std::string& text) {
    auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(control));
    if (CUIControlTextBox* caption = button ? button->GetCaption() : nullptr) caption->SetText(text);
}

// A window built without a manager falls back to the global one. That can be null too, so callers
// test the result before using it.
CUIMgr* Ui(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

// The name is a fixed-size field that may fill its whole width without a terminator, hence strnlen
// with the field's size. For a type the table does not know, the caller's own text comes back.
std::string DungeonName(int type, const std::string& unchanged) {
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(type) : nullptr;
    return info ? std::string(info->Name, strnlen(info->Name, sizeof info->Name)) : unchanged;
}

// An absent table or an unknown type counts as not resettable.
bool ResetAble(int type) {
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(type) : nullptr;
    return info && info->DeleteAble;
}

// Zero stands for "no text": FillRoomRow turns it into an empty string instead of looking it up.
int StateText(int state) {
    switch (state) {
        case 1: return kStateOpenText;
        case 2: return kStateRunningText;
        case 3: return kStateClosedText;
        default: return 0;
    }
}

std::string CurrentText(const CUIBase& window, int control) {
    auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
    return box ? box->GetText() : std::string();
}

// Buttons hidden and disabled, images hidden, texts emptied.
void ClearRoomRows(CUIBase& window) {
    using namespace indunrooms;
    // A row is spread over parallel runs of controls, one run per kind, so row r is found at first
    // + r in the button, image, name, state and time runs alike. Reordering controls in the layout
    // breaks this addressing.
    for (int r = 0; r < kRowsPerPage; ++r) {
        ShowAndEnable(window, kFirstButton + r, false);
        ShowControl(window, kFirstImage + r, false);
        for (int first : {int(kFirstName), int(kFirstState), int(kFirstTime)}) SetText(window, first + r, "");
    }
}

// The rows of a page without their buttons: name, state, image and remaining time.
void FillRoomRow(CUIBase& window, int row, const IndunListEntry& entry) {
    using namespace indunrooms;
    // The text already in the box is passed as the fallback. ShowPage empties the rows beforehand,
    // so on that path an unknown dungeon type leaves the name blank and does not keep the one from
    // the previous page.
    SetText(window, kFirstName + row, DungeonName(entry.dungeonType, CurrentText(window, kFirstName + row)));
    const int state = StateText(entry.state);
    SetText(window, kFirstState + row, state ? hud::GameText(state) : "");
    ShowControl(window, kFirstImage + row, true);
    // States 2 and 3 count down to endTime, measured against CIndunSystem::ServerSeconds(). The
    // remaining states show the fixed kNoTimeText.
    SetText(window, kFirstTime + row,
            entry.state == 2 || entry.state == 3 ? RemainingText(uint32_t(entry.endTime), CIndunSystem::ServerSeconds())
                                                 : std::string(hud::GameText(kNoTimeText)));
}

// Buttons 3 and 4, the page text and the points of a shown page.
void ShowPaging(CUIBase& window, int page, int lastPage) {
    using namespace indunrooms;
    // Pages count from 0 inside the code and from 1 on screen. With page 0 and lastPage 2 the text
    // reads "1/3", the back arrow is hidden and the forward arrow is shown.
    ShowAndEnable(window, kPrevPage, page != 0);
    ShowAndEnable(window, kNextPage, page < lastPage);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page + 1, lastPage + 1);
    SetText(window, kPageText, text);
    SetText(window, kPointsText, PointsText());
}

// A missing store counts as an empty list.
int StoreCount() {
    CIndunListData* list = CIndunListData::GetInstance();
    return list ? list->GetCount() : 0;
}

}  // namespace

// ---- drag ----

bool IndunWindowDrag::Down(CUIBase& window) {
    if (!window.HitTest()) return false;
    // The controls all receive the press and their answers are ignored, so a drag also begins when
    // the press lands on a button.
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.GetControl(int(i))->OnLButtonDown();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Keeps the distance from the window's corner to the cursor, so the window does not jump when
    // it is grabbed. With the window at x 100 and the cursor at 130 the offset is 30, and moving
    // the cursor to 180 puts the window at 150.
    offsetX = x - window.GetX();
    offsetY = y - window.GetY();
    dragging = true;
    return true;
}

// While a drag is on, the window follows the cursor without a hit test first, so a fast move that
// leaves the window does not lose it. The hit test for the return value comes after the move and
// therefore refers to the new position.
bool IndunWindowDrag::Move(CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.GetControl(int(i))->OnMouseMove();
    if (dragging) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        window.SetPosition(x - offsetX, y - offsetY);
    }
    return window.HitTest();
}

// ---- shared room rows ----

namespace indunrooms {

std::string RemainingText(uint32_t endTime, uint32_t now) {
    // Both times are unsigned, so subtracting a later now would wrap round to a huge number. An
    // end time already reached gives 0 instead.
    const uint32_t seconds = endTime > now ? endTime - now : 0;
    // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds. From one day upward the
    // seconds are left out. Below that the days are left out, so 3725 seconds show as 1 hour, 2
    // minutes and 5 seconds.
    const uint32_t d = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60, s = seconds % 60;
    char text[256];
    if (d > 0)
        std::snprintf(text, sizeof text, "%d%s %d%s %d%s", int(d), hud::GameText(kDayWord), int(h),
                      hud::GameText(kHourWord), int(m), hud::GameText(kMinuteWord));
    else
        std::snprintf(text, sizeof text, "%d%s %d%s %d%s", int(h), hud::GameText(kHourWord), int(m),
                      hud::GameText(kMinuteWord), int(s), hud::GameText(kSecondWord));
    return text;
}

std::string PointsText() {
    std::string amount;
    FontClass::FormatNumber(amount, DungeonPoints());
    return amount + " " + hud::GameText(kPointsWord);
}

// Gives null for an index outside the store, so callers can compute page times rows plus row
// without checking it first and read null as "no such row".
const IndunListEntry* EntryAt(int index) {
    CIndunListData* list = CIndunListData::GetInstance();
    return list && index >= 0 && index < list->GetCount() ? list->GetAt(index) : nullptr;
}

}  // namespace indunrooms

// ---- the two room lists ----

CIndunRoomListWindow::CIndunRoomListWindow(int windowId, CUIMgr* manager) : CUIBase(windowId), m_manager(manager) {
    LoadLayout("edungeon_list.ui");
    // The control numbers are fixed positions in the layout, so a file with another count would
    // address the wrong controls. Such a window is marked as not openable, and ShowPage and
    // OnLButtonUp test the count again for themselves.
    if (GetControlCount() != indunrooms::kControls) SetOpenable(false);
}

// Rebuilds the whole page from the store. The page number is taken as given, so staying between 0
// and m_lastPage is the caller's duty, as the arrow handling in OnLButtonUp does.
void CIndunRoomListWindow::ShowPage(int page) {
    using namespace indunrooms;
    if (GetControlCount() != kControls) return;
    m_page = page;
    // Recomputed on each call because the store may have grown or shrunk since the last page was
    // drawn.
    m_lastPage = LastPage(StoreCount());
    // Must come before the loop: a page that is not full fills just its first rows, and the rest
    // would otherwise keep the entries of the page shown before.
    ClearRoomRows(*this);
    for (int r = 0; r < kRowsPerPage; ++r) {
        const IndunListEntry* entry = EntryAt(kRowsPerPage * page + r);
        // Indices rise with r, so the first missing entry means that the later rows are missing
        // too.
        if (!entry) break;
        FillRoomRow(*this, r, *entry);
        // FillRoomRow leaves the button untouched. Whether it is shown, enabled or captioned is
        // decided by the ShowRowButton of the concrete window.
        ShowRowButton(r, *entry);
    }
    ShowPaging(*this, m_page, m_lastPage);
}

bool CIndunRoomListWindow::OnLButtonDown() { return m_drag.Down(*this); }
bool CIndunRoomListWindow::OnMouseMove() { return m_drag.Move(*this); }

// The closes, the page arrows within the pages, a row's button: every control that takes the release
// acts (the page is read again after each).
bool CIndunRoomListWindow::OnLButtonUp() {
    using namespace indunrooms;
    // A release outside the window does not reach the controls, and a layout with the wrong count
    // is not interpreted at all.
    if (IsMouseInRect() && GetControlCount() == kControls)
        for (int c = 0; c < int(GetControlCount()); ++c) {
            if (!GetControl(c)->OnLButtonUp()) continue;
            if (c == kClose1 || c == kClose2) {
                CloseSelf();
            } else if (c == kPrevPage) {
                if (m_page - 1 >= 0) ShowPage(m_page - 1);
            } else if (c == kNextPage) {
                if (m_page + 1 <= m_lastPage) ShowPage(m_page + 1);
            } else if (c >= kFirstButton && c < kFirstButton + kRowsPerPage) {
                TakeRow(c - kFirstButton);
            }
        }
    // Stands outside the test above, so a release beyond the window's edge ends the drag too.
    // Without that the window would stick to the cursor.
    m_drag.End();
    return false;
}

// Adds up the frame times and redraws the points once more than a second has gathered. The rows
// are not touched here, so their remaining times stay as they were when ShowPage last ran.
void CIndunRoomListWindow::Update(float seconds) {
    m_seconds += seconds;
    if (m_seconds <= 1.0f) return;
    m_seconds = 0.0f;
    SetText(*this, indunrooms::kPointsText, indunrooms::PointsText());
}

// Shared opening of both lists. The caller passes the id of the other list, which is closed if it
// is open, so that the two do not stay on screen together.
void CIndunRoomListWindow::OpenOnFirstPage(int otherList) {
    CUIBase::Activate();
    m_seconds = 0.0f;
    m_page = 0;
    ResetPosition();
    ShowPage(0);
    CUIMgr* ui = Ui(m_manager);
    if (ui && ui->IsWindowOpen(otherList)) ui->CloseWindowLater(otherList);
}

void CIndunRoomListWindow::Deactivate() {
    CUIBase::Deactivate();
    m_seconds = 0.0f;
    m_page = 0;
}

// ---- room list (416) ----

void CUIIndunList::ShowRowButton(int row, const IndunListEntry& entry) {
    // Only a room in state 1 offers its button. The others are listed for information.
    ShowAndEnable(*this, indunrooms::kFirstButton + row, entry.state == 1);
}

bool CUIIndunList::RequestRoom(int row) {
    const IndunListEntry* entry = indunrooms::EntryAt(indunrooms::kRowsPerPage * m_page + row);
    // The row is tested in addition to the entry because a bad row can still hit a valid entry of
    // a neighbouring page: row -1 on page 1 is the last entry of page 0.
    if (!entry || row < 0 || row >= indunrooms::kRowsPerPage) return false;
    // A result of 0 from the send counts as success, so true means the request went out.
    return SendIndunRoomRequest(uint32_t(entry->roomId)) == 0;
}

void CUIIndunList::CloseSelf() {
    if (CUIMgr* ui = Ui(m_manager)) ui->CloseWindow(kWindowId);
}

void CUIIndunList::Activate() { OpenOnFirstPage(CUIIndunRestrictDelete::kWindowId); }

// ---- restriction reset (435) ----

void CUIIndunRestrictDelete::ShowRowButton(int row, const IndunListEntry& entry) {
    // Unlike the room list, a listed room shows its button here in any state. DeleteAble in the
    // dungeon table decides whether it can be pressed and which caption it carries.
    const int button = indunrooms::kFirstButton + row;
    const bool resetAble = ResetAble(entry.dungeonType);
    ShowControl(*this, button, true);
    if (CUIControlBase* control = GetControl(button)) control->SetEnabled(resetAble);
    SetCaption(*this, button, hud::GameText(resetAble ? kResetLabel : kNoResetLabel));
}

void CUIIndunRestrictDelete::CloseSelf() {
    if (CUIMgr* ui = Ui(m_manager)) ui->CloseWindowLater(kWindowId);
}

// Sends nothing itself. It puts up the question under this window's id and kAskBoxKind and keeps
// the row in m_chosenRow, which SendReset reads.
void CUIIndunRestrictDelete::AskReset(int row) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    const int own = g_pPlayerEntity ? int(g_pPlayerEntity->key.id) : 0;
    CUIMsgBox* box = boxes ? boxes->ShowMsgBox(kWindowId, kAskBoxKind, own, 0, 0, 0, 0, 0, "", true, true) : nullptr;
    if (box) {
        box->SetMessage(hud::GameText(kAskResetText), 13);
        box->PlaceUpperQuarter();
        // Shifts the box 100 further down from where PlaceUpperQuarter put it, so it has to follow
        // that call.
        box->MoveTo(box->GetX(), box->GetY() + 100, 'r');
    }
    m_chosenRow = uint16_t(row);
}

// Second half of the reset, after AskReset: it turns the remembered row into a store entry and
// spends the ticket on it. It returns false with nothing sent when the entry, the player's slot
// manager or the ticket is missing.
bool CUIIndunRestrictDelete::SendReset() {
    const IndunListEntry* entry = indunrooms::EntryAt(indunrooms::kRowsPerPage * m_page + m_chosenRow);
    if (!entry) return false;
    m_chosenRow = 0;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // The ticket is the item whose use is still pending in the slot manager's request, so
    // SendReset has to run before Deactivate ends that use.
    const NuvorItem* item = slots ? slots->request.useItem : nullptr;
    if (!item) return false;
    IndunTicketReset reset;
    // Names the ticket both by type and id and by inventory and slot, and the target both by room
    // and by dungeon type.
    reset.itemType = item->GetId().type;
    reset.itemId = item->GetId().id;
    reset.inventory = uint8_t(item->GetInven());
    reset.slot = uint8_t(item->GetSlot());
    reset.roomId = uint32_t(entry->roomId);
    reset.dungeonType = entry->dungeonType;
    return SendIndunTicketReset(reset) == 0;
}

void CUIIndunRestrictDelete::Activate() {
    m_chosenRow = 0;
    OpenOnFirstPage(CUIIndunList::kWindowId);
    // Both lists load the same layout file, so this window has to caption its second close button
    // itself.
    SetCaption(*this, indunrooms::kClose2, hud::GameText(kCloseLabel));
}

void CUIIndunRestrictDelete::Deactivate() {
    CIndunRoomListWindow::Deactivate();
    // The restriction item waits on this window: closing it gives the item back.
    EndPendingItemUse();
}

// ---- member list (417) ----

CUIIndunMemberList::CUIIndunMemberList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_list_member.ui");
    if (GetControlCount() != kControls) SetOpenable(false);
}

// Relies on the order of the controls: flag images, then the number and name texts, then more flag
// images, then six buttons. The loops run from one group's first control to the next group's, so a
// control inserted between them falls into a range here.
void CUIIndunMemberList::ClearRows() {
    for (int c = kFirstButton; c < kFirstButton + 6; ++c) ShowAndEnable(*this, c, false);
    for (int c = kFirstFlagA; c < kFirstNumber; ++c) ShowControl(*this, c, false);
    for (int c = kFirstFlagCOn; c < kFirstButton; ++c) ShowControl(*this, c, false);
    for (int c = kFirstNumber; c < kFirstFlagCOn; ++c) SetText(*this, c, "");
}

// Only switches things on and writes texts. It hides nothing, so ClearRows has to run first, as
// Activate does.
void CUIIndunMemberList::FillRows() {
    CIndunMemberListData* members = CIndunMemberListData::GetInstance();
    if (!members || GetControlCount() != kControls) return;
    // Without a player the own id is 0, and members with any other id then get a button.
    const uint32_t own = g_pPlayerEntity ? g_pPlayerEntity->key.id : 0;
    // The window has six rows, so members beyond the sixth are not shown.
    for (int r = 0; r < 6 && r < members->GetCount(); ++r) {
        const IndunMemberEntry& entry = *members->GetAt(r);
        if (entry.values[0]) ShowControl(*this, kFirstFlagA + r, true);
        SetText(*this, kFirstNumber + r, std::to_string(r + 1));
        SetText(*this, kFirstName + r, std::string(entry.name, strnlen(entry.name, sizeof entry.name)));
        // For values[2] and values[1] exactly one image of an on/off pair is shown, while
        // values[0] has a single image that simply stays hidden when it is zero.
        ShowControl(*this, (entry.values[2] ? kFirstFlagCOn : kFirstFlagCOff) + r, true);
        ShowControl(*this, (entry.values[1] ? kFirstFlagBOn : kFirstFlagBOff) + r, true);
        // The player's own row keeps its button hidden, so no menu can be opened there on oneself.
        if (uint32_t(entry.id) != own) ShowAndEnable(*this, kFirstButton + r, true);
    }
}

bool CUIIndunMemberList::OpenMenuFor(int row) {
    CIndunMemberListData* members = CIndunMemberListData::GetInstance();
    if (!members || row < 0 || row >= members->GetCount() || !g_pPlayerEntity) return false;
    const IndunMemberEntry& entry = *members->GetAt(row);
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    CPartyMgr* party = g_pPlayerEntity->GetParty();
    CUIMgr* ui = Ui(m_manager);
    if (!ui) return false;
    // Someone without a party, in an empty one or leading one gets CPartyRestrictMenu. An ordinary
    // member gets CPartyMenu: in a party of three led by someone else, the else branch runs.
    if (!party || party->IsLeader(g_pPlayerEntity->key.id) || party->GetCount() == 0) {
        auto* menu = dynamic_cast<CPartyRestrictMenu*>(ui->FindWindowById(CPartyRestrictMenu::kWindowId));
        // The lookup may find no window or one of another type. Both give null, and the method
        // reports that no menu was opened.
        if (!menu) return false;
        menu->Open(uint32_t(entry.kindWord), uint32_t(entry.id), name);
    } else {
        auto* menu = dynamic_cast<CPartyMenu*>(ui->FindWindowById(CPartyMenu::kWindowId));
        if (!menu) return false;
        menu->Open(uint32_t(entry.kindWord), uint32_t(entry.id), name);
    }
    return true;
}

bool CUIIndunMemberList::OnLButtonDown() { return m_drag.Down(*this); }
bool CUIIndunMemberList::OnMouseMove() { return m_drag.Move(*this); }

bool CUIIndunMemberList::OnLButtonUp() {
    if (IsMouseInRect() && GetControlCount() == kControls) {
        for (int c = 0; c < int(GetControlCount()); ++c) {
            if (!GetControl(c)->OnLButtonUp()) continue;
            if (c == kClose1 || c == kClose2) {
                if (CUIMgr* ui = Ui(m_manager)) ui->CloseWindow(kWindowId);
            } else if (c >= kFirstButton && c < kFirstButton + 6) {
                OpenMenuFor(c - kFirstButton);
            }
        }
    }
    m_drag.End();
    return false;
}

void CUIIndunMemberList::Activate() {
    CUIBase::Activate();
    m_seconds = 0.0f;
    ResetPosition();
    // The rows are skipped when the layout does not match, since their control numbers would mean
    // nothing.
    if (GetControlCount() != kControls) return;
    ClearRows();
    FillRows();
}

void CUIIndunMemberList::Deactivate() {
    CUIBase::Deactivate();
    m_seconds = 0.0f;
}

// ---- party list (419) ----

CUIIndunPartyList::CUIIndunPartyList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_Partylist.ui");
    if (GetControlCount() != kControls) SetOpenable(false);
}

// Resets more than the display: each party member's dungeonState goes back to 0, whether or not
// the layout matched. As Activate and Deactivate both call it, the answers shown last only as long
// as one opening of the window.
void CUIIndunPartyList::ClearRows() {
    if (GetControlCount() == kControls) {
        for (int c = kFirstImage; c < kFirstNumber; ++c) ShowControl(*this, c, false);
        for (int c = kFirstNumber; c < int(kControls); ++c) SetText(*this, c, "");
    }
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (party)
        for (const auto& member : party->GetMembers()) member->dungeonState = 0;
}

void CUIIndunPartyList::Refresh() {
    if (GetControlCount() != kControls || !g_pPlayerEntity) return;
    CPartyMgr* party = g_pPlayerEntity->GetParty();
    const int n = party ? std::min(party->GetCount(), 6) : 0;
    // A player without a party is treated as a group of one: the own name in the first row, marked
    // ready, with no number.
    if (n == 0) {
        SetText(*this, kFirstName, g_pPlayerEntity->GetName());
        ShowControl(*this, int(kFirstImage) + int(kReady), true);
        return;
    }
    // Here i is the number shown, from 1, while the party's list counts from 0, hence the i - 1. A
    // member who cannot be found leaves an empty row and the later ones keep their numbers.
    for (int i = 1; i <= n; ++i) {
        const CPartyMember* member = party->FindMember(party->GetMemberIdAt(i - 1).id);
        if (!member) continue;
        SetText(*this, kFirstNumber - 1 + i, std::to_string(i));
        SetText(*this, kFirstName - 1 + i, member->GetName());
        // Being leader outranks any answer. Otherwise dungeonState 1 means ready, 2 declined, and
        // any other value, including the 0 set by ClearRows, not ready yet.
        int k = kNotReady;
        if (party->IsLeader(party->GetMemberIdAt(i - 1).id)) k = kLeader;
        else if (member->dungeonState == 1) k = kReady;
        else if (member->dungeonState == 2) k = kDeclined;
        // Each row owns four images side by side, one per status k. For the third member the
        // offset is 4 * 2 = 8, so the image is kFirstImage + 8 + k.
        ShowControl(*this, int(kFirstImage) + 4 * (i - 1) + k, true);
    }
}

bool CUIIndunPartyList::OnLButtonDown() { return m_drag.Down(*this); }
bool CUIIndunPartyList::OnMouseMove() { return m_drag.Move(*this); }

bool CUIIndunPartyList::OnLButtonUp() {
    if (IsMouseInRect() && GetControlCount() == kControls) {
        for (int c = 0; c < int(GetControlCount()); ++c) {
            // The release is offered to the control before its number is compared, so the others
            // still see it although only the two closes act on it.
            if (!GetControl(c)->OnLButtonUp() || (c != kClose1 && c != kClose2)) continue;
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = Ui(m_manager)) ui->CloseWindowLater(kWindowId);
        }
    }
    m_drag.End();
    return false;
}

void CUIIndunPartyList::Activate() {
    CUIBase::Activate();
    m_seconds = 0.0f;
    ClearRows();
    ResetPosition();
}

void CUIIndunPartyList::Deactivate() {
    CUIBase::Deactivate();
    ClearRows();
}

// ---- rank notice (433) ----

CUIIndunRankAlert::CUIIndunRankAlert(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_rank.ui");
    if (GetControlCount() != kControls) SetOpenable(false);
}

// Activate hides the six rank images, so this has to run after it to stay visible. Name and rank
// are stored even when the rank is outside 1 to 6, but then nothing is drawn.
void CUIIndunRankAlert::Show(const std::string& name, int rank) {
    m_name = name;
    m_rank = int16_t(rank);
    if (rank < 1 || rank > 6 || GetControlCount() != kControls) return;
    // The rank images are controls 0 to 5, so rank 1 shows control 0.
    ShowAndEnable(*this, rank - 1, true);
    SetText(*this, kNoticeText, worldmsg::Format(11805, name));
}

void CUIIndunRankAlert::Update(float seconds) {
    // The time runs from Activate. Show does not restart it, so a second notice in an open window
    // gets just what is left of kDisplaySeconds.
    m_elapsed += seconds;
    if (m_elapsed <= kDisplaySeconds) return;
    if (CUIMgr* ui = Ui(m_manager)) ui->CloseWindowLater(kWindowId);
}

void CUIIndunRankAlert::Activate() {
    CUIBase::Activate();
    m_elapsed = 0.0f;
    ResetPosition();
    for (int c = 0; c < 6; ++c) ShowAndEnable(*this, c, false);
}

void CUIIndunRankAlert::Deactivate() {
    CUIBase::Deactivate();
    m_elapsed = 0.0f;
}

void CUIIndunPartyList::OnModelChanged(int change) {
    // Activate leaves the rows empty, and a party change reported here fills them.
    if (change == screens::kPartyChanged) Refresh();
}

void CUIIndunRankAlert::OnModelChanged(int change) {
    if (change != indun::kRankAlert) return;
    // The notification carries just a change number, so the name and rank are read from the board.
    const IndunBoard::RankAlert& alert = GetIndunBoard().rankAlert;
    Show(alert.name, alert.rank);
}
