/*
 * Holds the messenger window and the parts its friend, block and search pages share. The window
 * owns the three pages for its whole life, passes input, updates and drawing to the current one,
 * and keeps all of them at its own position. Server answers arrive in OnModelChanged, which hands
 * them to the page concerned whether or not it is showing. The window also owns the name and memo
 * dialogs, with m_modal as a plain pointer to the open one. Pages point back to the window to
 * switch page, drag it or open a dialog.
 */
#include "Interface3/Chat/PlayerFindMgr.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "app/GameClientManager.h"

namespace {

constexpr int kMessengerMemoTitle = 7825, kMessengerNoSelection = 1626;

}  // namespace

// ---------------------------------------------------------------- the pages' shared parts

CMessengerPage::CMessengerPage(CPlayerFindMgr* owner, const char* layout, size_t controls)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout(layout);
    // Pages reach their controls by fixed index, so a layout with a different number of controls
    // can't be used. The page is then marked unopenable, and CanOpen reports that while it is the
    // current page.
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    SetParent(owner);
}

void CMessengerPage::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

bool CMessengerPage::PressControls() {
    return hud::PressAndStartDrag(*this, 0, m_grabX, m_grabY);
}

bool CMessengerPage::DragMessenger() {
    int x = 0, y = 0;
    // The drag moves the owner, not this page, so that all three pages move together.
    if (hud::HeldDragPosition(*this, 0, m_grabX, m_grabY, x, y) && m_owner) m_owner->SetPosition(x, y);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

// The window closes while the old page is still current and opens again after the switch, so calls
// it forwards on opening reach the new page.
void CMessengerPage::SwitchTo(int page) {
    CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr;
    if (!ui) ui = CUIMgr::GetInstance();
    if (ui) ui->CloseWindow(CPlayerFindMgr::kWindowId);
    if (m_owner) m_owner->SwitchPage(page);
    if (ui) ui->OpenWindow(CPlayerFindMgr::kWindowId, 0);
}

void CMessengerPage::CloseMessenger() {
    CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr;
    if (!ui) ui = CUIMgr::GetInstance();
    if (ui) ui->CloseWindow(CPlayerFindMgr::kWindowId);
}

CUIControlListBox* CMessengerPage::ListBox(int control) const {
    return dynamic_cast<CUIControlListBox*>(GetControl(control));
}

void CMessengerPage::TakeListSelection(int list) {
    CUIControlListBox* box = ListBox(list);
    // When the list reports no selection, the earlier m_selected stays.
    if (box && box->GetCurSel() >= 0) m_selected = box->GetCurSel();
}

// Empties the list and takes each column's width from its heading control. Headings have
// consecutive indexes: with 3 columns, firstHead, firstHead + 1 and firstHead + 2 are read.
// Returns null without a list box, so callers must check.
CUIControlListBox* CMessengerPage::ResetList(int list, int firstHead, int columns) {
    CUIControlListBox* box = ListBox(list);
    if (!box) return nullptr;
    box->ResetContent();
    box->SetFont(2);
    for (int c = 0; c < columns; ++c)
        if (CUIControlBase* head = GetControl(firstHead + c)) box->SetColumnWidth(c, head->GetWidth());
    return box;
}

void CMessengerPage::AddRow(CUIControlListBox* list, const std::string* columns, int count) {
    if (!list || count < 1) return;
    // The list call takes five texts. A row with 2 columns passes those and empty strings for 2, 3
    // and 4, so nothing is read past the end of the array.
    auto column = [&](int i) { return i < count ? columns[i].c_str() : ""; };
    // The count taken before the call marks where the new items start, so all items it adds get
    // the colour, however many there are.
    const int before = list->GetCount();
    list->AddStringWithFourTags(column(0), column(1), column(2), column(3), column(4), 13, true);
    for (int i = before; i < list->GetCount(); ++i)
        if (CUIListBoxItem* item = list->GetItem(i)) item->colour2 = 15;
}

void CMessengerPage::ShowNoSelection() {
    hud::ChatLine(hud::GameText(kMessengerNoSelection), 6);
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
        app->PlaySystemVoice("SystemVoice\\sys_voice09.wav");
}

void CMessengerPage::PostRowName(const std::string& name, int textNumber) {
    hud::ChatLine(name + hud::GameText(textNumber), 6);
}

// ---------------------------------------------------------------- the window

CPlayerFindMgr::CPlayerFindMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    // The pages must exist before SwitchPage and SetPosition run, as both reach into them. The
    // window takes its own layout from the friend page.
    m_friends = std::make_unique<CFriendList>(this);
    m_blocks = std::make_unique<CInterception>(this);
    m_search = std::make_unique<CPlayerFind>(this);
    CopyLayout(m_friends.get());
    SwitchPage(kFriendPage);
    SetPosition(m_x, m_y);
}

CPlayerFindMgr::~CPlayerFindMgr() {
    // Pages hold a plain pointer to this window, so they are destroyed while its other members
    // still exist.
    m_friends.reset();
    m_blocks.reset();
    m_search.reset();
    CloseDialogs();
}

// Returns null if there is no interface manager, no window with this id, or one of another type.
CPlayerFindMgr* CPlayerFindMgr::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CPlayerFindMgr*>(ui->FindWindowById(kWindowId)) : nullptr;
}

// Any page number other than block or search gives the friend page, so callers get a page at all
// times between construction and destruction.
CMessengerPage* CPlayerFindMgr::GetCurrentPage() const {
    switch (m_page) {
        case kBlockPage: return m_blocks.get();
        case kSearchPage: return m_search.get();
        default: return m_friends.get();
    }
}

// The old page is deactivated before m_page changes, since GetCurrentPage depends on it. A number
// out of range keeps m_page as it is, though the current page is still deactivated. The new page
// is not activated here; Activate does that.
void CPlayerFindMgr::SwitchPage(int page) {
    if (CMessengerPage* current = GetCurrentPage()) current->Deactivate();
    if (page >= kFriendPage && page <= kSearchPage) m_page = page;
}

std::unique_ptr<CUIChildDlg> CPlayerFindMgr::MakeDialog(const char* title, int maxLength) {
    // Closing first means that at most one dialog exists, which lets m_modal stand for either.
    CloseDialogs();
    auto dialog = std::make_unique<CUIChildDlg>(kDialogId, 0, 0, 100, 100, title, 0.0f, true, true, true, false,
                                                uint16_t(maxLength), false, 0);
    dialog->CenterOnScreen();
    dialog->Activate();
    // The caller stores the returned pointer in its own member. Moving the unique_ptr does not
    // move the dialog, so m_modal stays valid until CloseDialogs.
    m_modal = dialog.get();
    return dialog;
}

void CPlayerFindMgr::OpenNameDialog(const char* title) { m_nameDialog = MakeDialog(title, kNameMax); }

void CPlayerFindMgr::OpenMemoDialog() {
    m_memoDialog = MakeDialog(hud::GameText(kMessengerMemoTitle), CInterception::kMemoMax);
}

void CPlayerFindMgr::CloseDialogs() {
    for (auto* dialog : {&m_nameDialog, &m_memoDialog})
        if (*dialog) {
            (*dialog)->Deactivate();
            dialog->reset();
        }
    // Must be cleared along with the dialogs, or HitTest would call into a destroyed object.
    m_modal = nullptr;
}

// An answer comes either as kept bytes or as a single value, and the kind of change decides which
// is used. Single records are checked for size here because their handlers receive only a pointer;
// whole lists are passed on with their size.
void CPlayerFindMgr::OnModelChanged(int change) {
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    const int value = screens::KeptValue(kWindowId, change);
    switch (change) {
        case messenger::kFriendListed: m_friends->SetFriendList(kept.data(), kept.size()); break;
        case messenger::kFriendAdded:
            // One byte comes before the record, hence the extra 1 in the size check and in the
            // pointer.
            if (kept.size() >= size_t(1 + CFriendList::kRecordSize)) m_friends->OnFriendAdded(kept.data() + 1);
            break;
        case messenger::kFriendAsked:
            // An invitation needs 25 bytes: a 4-byte id followed by a 21-byte name field.
            if (kept.size() >= 25) m_friends->OnFriendInvite(MessengerLe32(kept.data()), MessengerField(kept.data() + 4, 21));
            break;
        case messenger::kFriendRemoved:
            // The address book loses the name as the list loses the row.
            if (const char* name = m_friends->FindNameById(uint32_t(value)))
                if (RecipientNames* names = KeptRecipientNames()) names->RemoveFriend(name);
            // This comes last because the name above is looked up in the very row that is removed
            // here.
            m_friends->OnFriendDeleted(uint32_t(value));
            break;
        case messenger::kBlockListed: m_blocks->SetBlockList(kept.data(), kept.size()); break;
        case messenger::kBlocked:
            if (kept.size() >= size_t(1 + CInterception::kRecordSize)) m_blocks->OnBlocked(kept.data() + 1);
            break;
        case messenger::kUnblocked: m_blocks->OnUnblocked(uint32_t(value)); break;
        case messenger::kMemoAnswered: m_blocks->OnMemoAnswer(value); break;
        case messenger::kSearchOption: m_search->OnSearchOption(value); break;
        case messenger::kSearchOptionSet: m_search->OnSearchOptionChanged(value); break;
        case messenger::kPlayersFound: m_search->SetSearchResult(kept.data(), kept.size()); break;
        default: break;
    }
}

bool CPlayerFindMgr::OnLButtonDown() { return GetCurrentPage()->OnLButtonDown(); }
bool CPlayerFindMgr::OnLButtonUp() { return GetCurrentPage()->OnLButtonUp(); }
bool CPlayerFindMgr::OnMouseMove() { return GetCurrentPage()->OnMouseMove(); }
bool CPlayerFindMgr::OnMouseWheel(int delta) { return GetCurrentPage()->OnMouseWheel(delta); }
void CPlayerFindMgr::Update(float seconds) { GetCurrentPage()->Update(seconds); }
void CPlayerFindMgr::Show() { GetCurrentPage()->Show(); }

void CPlayerFindMgr::Activate() {
    m_active = true;
    GetCurrentPage()->Activate();
}

void CPlayerFindMgr::Deactivate() {
    m_active = false;
    GetCurrentPage()->Deactivate();
}

void CPlayerFindMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    // Hidden pages are moved too, so a page switch shows the next one in the same place.
    for (CMessengerPage* page : {static_cast<CMessengerPage*>(m_friends.get()),
                                 static_cast<CMessengerPage*>(m_blocks.get()),
                                 static_cast<CMessengerPage*>(m_search.get())})
        if (page) page->SetPosition(x, y);
}

bool CPlayerFindMgr::HitTest() {
    // An open dialog can reach beyond the page, and a point on it still counts as inside the
    // window.
    if (m_modal && m_modal->HitTest()) return true;
    return GetCurrentPage()->HitTest();
}

bool CPlayerFindMgr::CanOpen() { return GetCurrentPage()->IsOpenable(); }

void CPlayerFindMgr::OnResolutionChanged() {
    ApplyAnchor(GetAnchorKind());
    // Each page keeps its own copy of the position, so the window's m_x and m_y have to be passed
    // on after anchoring.
    SetPosition(m_x, m_y);
}

void CPlayerFindMgr::ResetPosition() {
    ApplyAnchor(GetAnchorKind());
    SetPosition(m_x, m_y);
}
