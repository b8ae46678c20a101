/*
 * Runs the party matching window: a list page of level bands, a help page, a registration pop-up,
 * an invitation pop-up and a withdraw question. The manager owns them all and keeps one open page
 * and one open pop-up; clicks go to the pop-up first. The page methods set request flags,
 * RequestPage turns these into messages, and the answer comes back through OnModelChanged and
 * ApplyList to FillList, which replaces the rows and drops the selection. Whisper and invite work
 * on the entry that SelectedEntry returns. The number from GetMatchingRefusal is both the reason
 * the window can't be used and the notice to show.
 */
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "tables/TextIds.h"
#include "Network/PartyMessages.h"

#include "EntityObject/ClientPvPSystem.h"
#include "Frame/GameDocFrame.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/EditControl.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface/UIControlScrollBar.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "Skill/PartyMgr.h"
#include "platform/EditWindow.h"
#include "tables/RegionMgr.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMatchingHighBand = 115;  // levels above it show as "115 (+n)"
// Bands 0 to 9, 25 levels each; ResetToLevelBand puts higher levels into the last one.
constexpr int kMatchingBands = 10;

// Takes the owner's manager first and falls back on the global one. The result can still be null,
// so callers test it.
CUIMgr* MatchingUi(CUIPartyMatchingMgr* owner) {
    CUIMgr* ui = owner ? owner->GetManager() : nullptr;
    return ui ? ui : CUIMgr::GetInstance();
}

// Halves the space left over: a pop-up 300 wide on a screen 1024 wide gets x = 362. One larger
// than the screen gets a negative position.
void CentreMatchingPopup(CUIBase& popup) {
    popup.SetPosition((CUIBase::GetScreenWidth() - popup.GetWidth()) / 2,
                      (CUIBase::GetScreenHeight() - popup.GetHeight()) / 2);
}

// The windows address their controls by fixed index, so a layout with another number of controls
// is refused. The window is then marked as not openable and the constructors stop before they
// touch a control.
bool LoadMatchingLayout(CUIBase& window, const char* file, size_t controls) {
    window.LoadLayout(file);
    if (window.GetControlCount() != controls) {
        window.SetOpenable(false);
        return false;
    }
    window.UpdateChildPositions();
    return true;
}

// Child 3 of a button is taken as its label. A missing control, or a child that is no text box, is
// passed over without effect.
void SetLabelColour(CUIControlBase* control, uint32_t normal, uint32_t other) {
    if (auto* label = dynamic_cast<CUIControlTextBox*>(control ? control->GetChild(3) : nullptr))
        label->SetColours(normal, other, other);
}

}  // namespace

// ---------------------------------------------------------------- the list page

CUIPartyMatchingSystem::CUIPartyMatchingSystem(CUIPartyMatchingMgr* owner)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    SetParent(owner);
    if (!LoadMatchingLayout(*this, kLayoutFile, kControls)) return;
    if (CUIControlListBox* list = List()) {
        list->ResetContent();
        list->SetFont(2);
        list->SetAllSelectable(true);
        if (list->GetScrollBar()) list->GetScrollBar()->SetVisible(false);
    }
    // The last three band buttons stay hidden and take no clicks; they stand for level 176 and up,
    // since (176 - 1) / 25 = 7. m_category can still hold 7 to 9, from the player's own level or
    // from an answer.
    for (int band = 7; band <= 9; ++band)
        if (CUIControlBase* button = GetControl(kFirstBand + band)) {
            button->SetVisible(false);
            button->SetEnabled(false);
        }
    if (CUIControlEditBox* box = PageBox()) {
        // Adds the digits-only style to the styles already set. ChangePage still checks each
        // character itself.
        box->SetEditStyle(box->GetEditStyle() | plat::ES_NUMBER);
        if (EditControlClass* input = box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), 3))
            input->ClearText();
    }
}

CUIControlListBox* CUIPartyMatchingSystem::List() const { return dynamic_cast<CUIControlListBox*>(GetControl(kList)); }
CUIControlEditBox* CUIPartyMatchingSystem::PageBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kPageBox));
}

void CUIPartyMatchingSystem::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// Prepares the list for a fresh opening: picks the band of the player's level, empties the rows
// and asks for the page. m_page is left as it is; Deactivate has put it back to 1 if the page was
// closed before.
void CUIPartyMatchingSystem::ResetToLevelBand() {
    const int level = g_pPlayerEntity ? g_pPlayerEntity->GetTotalLevel() : 1;
    // Level 25 gives 24 / 25 = 0 and level 26 gives band 1. Level 300 would give 11 and is cut to
    // 9 below.
    int band = (level - 1) / 25;
    if (band < 0) band = 0;
    if (band >= kMatchingBands) band = kMatchingBands - 1;
    m_category = uint8_t(band);
    if (CUIControlListBox* list = List()) list->ResetContent();
    if (CUIControlEditBox* box = PageBox())
        if (EditControlClass* input = static_cast<EditControlClass*>(box->GetInput())) {
            input->ClearText();
            input->SetTextColor(255, 255, 255, 255);
            input->SetText(std::to_string(m_page).c_str());
        }
    // Just the page flag is set, so one request goes out here if no band request is waiting.
    m_pageRequest = true;
    RequestPage();
    HighlightCategory(kFirstBand + m_category, kBandColour);
}

// Returns 0 when matching may be used, else a notice number for ShowNotice. The tests run in order
// and the first hit wins, so a player in assassin mode gets 10 wherever he stands. Both the
// opening button and the active list page's Update ask this.
int CUIPartyMatchingSystem::GetMatchingRefusal() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    if (player->IsAssassinMode()) return 10;
    if (CClientPvPSystem* pvp = player->GetPvP())
        if (pvp->timer.GetState() == PvPStateTimer::kLasting) return 11;
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) {
        const Vector3& p = player->position;
        if (regions->IsInOccupationWarArea(p)) return 12;
        if (regions->IsInRoom124(p)) return 13;
        if (regions->IsInRoom146(p)) return 14;
        // This room counts only while content 132 is switched on.
        if (hud::ContentOn(132) && regions->IsInRoom147(p)) return 16;
        if (regions->IsInRoom125(p)) return 17;
        if (regions->GetRoom191To194Group(p) != 0) return 18;
        if (regions->IsInRoom179(p)) return 19;
        // The area test covers four rooms, but room 195 stays allowed because the number must be
        // 196 or more.
        if (regions->IsInRooms195To198(p) && regions->GetRoom195To198(p) >= 196) return 20;
    }
    // Shares number 17, and so the same text, with room 125.
    if (PvPBattlefieldState::IsInBattlefield()) return 17;
    return 0;
}

// Maps a notice number to its text id by position. The ids are not in rising order (10 gives
// 61064, 15 gives 61060), so a new notice has to go at the index its callers use. Numbers outside
// 1 to 20 give 0, which ShowNotice takes as nothing to say.
int CUIPartyMatchingSystem::NoticeText(int n) {
    static const int texts[21] = {0,     61037, 61038, 61051, 1626,  61055, 61056, 61057, 61058, 61059, 61064,
                                  61065, 61062, 61061, 61063, 61060, 61079, 61087, 61091, 61092, 61093};
    return n >= 1 && n <= 20 ? texts[n] : 0;
}

void CUIPartyMatchingSystem::ShowNotice(int n) {
    if (const int text = NoticeText(n)) hud::ChatLine(hud::GameText(text), 12);
}

// Turns a result code into a chat line. The local checks use it too (4, 9 and 36), so those rows
// serve more than server answers. A code without a row prints nothing.
void CUIPartyMatchingSystem::ShowResult(int code) {
    struct Row {
        int code, first, second;
    };
    // 20 starts with the player's own name (second 0 marks it); 0 in second: one text.
    static const Row rows[] = {{4, 1047, 0},   {5, 1048, 0},     {7, 1052, 0},     {9, 1045, 0},
                               {10, 1054, 0},  {11, 1049, 0},    {12, 7802, 0},    {13, 1051, 0},
                               {15, 70329, 0}, {17, 61069, 0},   {20, -1, 61089},  {21, 61090, 0},
                               {33, 61047, 0}, {34, 61049, 0},   {35, 61082, 0},   {36, 1048, 70329},
                               {37, 61076, 61077}, {38, 61081, 0}, {39, 61088, 0}, {40, 5000090, 5000091},
                               {42, 61074, 0}, {43, 61075, 0},   {44, 7770, 0},    {59, 1307, 0},
                               {69, 700519, 0}, {74, 3832, 0}};
    for (const Row& row : rows) {
        if (row.code != code) continue;
        // A negative first id stands for the player's name, so code 20 gives the name followed by
        // text 61089. Without a player the name part is empty.
        std::string text = row.first < 0 ? (g_pPlayerEntity ? g_pPlayerEntity->GetName() : std::string())
                                         : std::string(hud::GameText(row.first));
        // The two parts are joined without a separator; any space between them has to be in the
        // texts.
        if (row.second) text += hud::GameText(row.second);
        hud::ChatLine(text, 12);
        return;
    }
}

// Only records the choice; the message goes out with the next RequestPage, which callers make at
// once and Update makes in any case. The page goes back to 1 because a band request asks for page
// 1. A band out of range changes nothing.
void CUIPartyMatchingSystem::SetCategory(int band) {
    if (band < 0 || band >= kMatchingBands) return;
    m_category = uint8_t(band);
    m_categoryRequest = true;
    m_page = 1;
}

// Paints one button in the given colour and puts the other band buttons and the help button back
// to grey, so there is no need to remember which one was lit before.
void CUIPartyMatchingSystem::HighlightCategory(int control, uint32_t colour) {
    for (int c = kFirstBand; c <= kHelp; ++c) {
        // The controls between the last band and the help button are not part of the group and
        // keep their colours.
        if (c > kLastBand && c != kHelp) continue;
        if (c == control) SetLabelColour(GetControl(c), colour, colour);
        else SetLabelColour(GetControl(c), 0xFFC8C8C8, 0xFFFFFFFF);
    }
    // A control the loop left out is coloured here.
    if (control < kFirstBand || control > kHelp || (control > kLastBand && control != kHelp))
        SetLabelColour(GetControl(control), colour, colour);
}

// Sends what the flags ask for and clears them, so Update can call it every time without repeating
// a message. With both flags set two messages go out, the band request first.
void CUIPartyMatchingSystem::RequestPage() {
    if (m_categoryRequest) {
        SendPartyMatchingList(m_category, 1);
        m_categoryRequest = false;
    }
    if (m_pageRequest) {
        SendPartyMatchingList(m_category, m_page);
        m_pageRequest = false;
    }
}

// Returns an empty string when the box has no input or the reported length is not positive, so
// callers need just one test for empty.
std::string CUIPartyMatchingSystem::PageBoxText() const {
    CUIControlEditBox* box = PageBox();
    EditTextInputClass* input = box ? box->GetInput() : nullptr;
    if (!input) return {};
    char buffer[EditTextInputClass::kTextSize] = {};
    const int length = input->GetText(buffer);
    return std::string(buffer, size_t(length > 0 ? length : 0));
}

// Checks the wanted move against the page count of the last answer. A move that can't be made
// shows a notice and returns before anything is requested. Otherwise m_page changes at once, ahead
// of the answer; FillList later puts in the page number the answer names, if it has rows.
void CUIPartyMatchingSystem::ChangePage(int how) {
    const int count = m_data.pageCount;
    switch (how) {
        case kNextPage:
            if (m_page >= count) return ShowNotice(5);
            ++m_page;
            break;
        case kPreviousPage:
            if (m_page <= 1) return ShowNotice(5);
            --m_page;
            break;
        case kFirstPage:
            if (m_page == 1) return ShowNotice(8);
            m_page = 1;
            break;
        case kLastPage:
            // A count below 1 would otherwise make the last page 0 or less.
            if (m_page == count || count < 1) return ShowNotice(9);
            m_page = int16_t(count);
            break;
        case kTypedPage: {
            const std::string typed = PageBoxText();
            if (typed.empty()) return ShowNotice(15);
            long value = 0;
            for (char ch : typed) {
                if (ch < '0' || ch > '9') return ShowNotice(5);
                // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12.
                value = value * 10 + (ch - '0');
                // Ends the digit loop, not the switch. It keeps a long row of digits from
                // overflowing; the value then goes through the range test below.
                if (value > 100000) break;
            }
            // Has to come before the cast to int16_t, since value can be above 100000 here.
            if (value < 1 || value > count) return ShowNotice(5);
            if (value == m_page) return ShowNotice(6);
            m_page = int16_t(value);
            break;
        }
        default: return;
    }
    // Reached only after a successful move. The text is refreshed first, so the new number shows
    // while the answer is still on its way.
    m_pageRequest = true;
    RefreshPageText();
    RequestPage();
}

// Writes m_page to the edit box and "page/count" to the label, and lights the current band again.
void CUIPartyMatchingSystem::RefreshPageText() {
    // An empty result counts as one page, so the label reads "1/1" and not "1/0". This changes the
    // stored count, which ChangePage then uses as its limit.
    if (m_data.pageCount == 0) m_data.pageCount = 1;
    if (CUIControlEditBox* box = PageBox())
        if (EditTextInputClass* input = box->GetInput()) input->SetText(std::to_string(m_page).c_str());
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kPageText))) {
        char line[32];
        std::snprintf(line, sizeof line, "%d/%d", int(m_page), int(m_data.pageCount));
        text->SetText(line);
    }
    HighlightCategory(kFirstBand + m_category, kBandColour);
}

// Takes over a whole answer: rows, page, band and page count. Entry pointers handed out earlier by
// SelectedEntry must not be used after this.
void CUIPartyMatchingSystem::FillList(const uint8_t* answer, size_t size) {
    m_data = MatchingPage::Read(answer, size);
    CUIControlListBox* list = List();
    if (list) list->ResetContent();
    CTextMgr* texts = CTextMgr::GetInstance();
    for (int i = 0; i < m_data.UsableCount(); ++i) {
        const MatchingEntry& e = m_data.entries[i];
        char level[32];
        // Level 120 shows as "115 (+5)"; level 115 itself shows plainly as "115".
        if (e.level > kMatchingHighBand)
            std::snprintf(level, sizeof level, "%d (+%d)", kMatchingHighBand, e.level - kMatchingHighBand);
        else
            std::snprintf(level, sizeof level, "%d", int(e.level));
        const char* job = texts ? texts->GetJobText(e.jobCode) : nullptr;
        // One row for each usable entry, in the same order, so a row's index is also the entry's
        // index. SelectedEntry depends on this.
        if (list) list->AddStringWithFourTags(e.name.c_str(), job ? job : "", level, e.text.c_str(), "", 13, true);
    }
    // An answer without rows leaves the page and band the player asked for.
    if (m_data.UsableCount() > 0) {
        m_page = int16_t(m_data.page);
        // A band of 10 or more from the answer is ignored, which keeps m_category within the
        // button range.
        if (m_data.category < kMatchingBands) m_category = m_data.category;
    }
    m_rowCount = list ? list->GetCount() : 0;
    // The old index would now point at another player, so the selection is dropped both here and
    // in the list box.
    m_selected = -1;
    if (list) list->SetCurSel(-1);
    RefreshPageText();
}

// Returns the entry behind the selected row, or null. The row count noted at the last fill or
// click must equal the number of entries; otherwise row and entry indexes don't match, as after a
// click on a list that the help button emptied. The pointer holds until the next FillList.
const MatchingEntry* CUIPartyMatchingSystem::SelectedEntry() const {
    const int count = m_data.UsableCount();
    if (count < 1 || m_selected < 0 || m_selected >= count || m_rowCount != count) return nullptr;
    return &m_data.entries[m_selected];
}

// Purpose 1 is the whisper and anything else the invitation; it only chooses the wording. Picking
// oneself gives notice 3 or 1, picking nobody gives 2 or 4, and in both cases the action must
// stop.
bool CUIPartyMatchingSystem::CheckSelection(int purpose) {
    const MatchingEntry* entry = SelectedEntry();
    const bool own = entry && g_pPlayerEntity && entry->characterId == g_pPlayerEntity->GetCharacterId();
    if (own) {
        ShowNotice(purpose == 1 ? 3 : 1);
        return false;
    }
    if (!entry) {
        ShowNotice(purpose == 1 ? 2 : 4);
        return false;
    }
    return true;
}

// A player without a party may invite. In a party he must be the leader and there must be a free
// place; the leader test comes first, so a member of a full party is told about leadership.
bool CUIPartyMatchingSystem::CheckCanInvite() {
    CPlayer* player = g_pPlayerEntity;
    CPartyMgr* party = player ? player->GetParty() : nullptr;
    if (!party || !party->IsInParty()) return true;
    if (!party->IsLeader(player->GetCharacterId())) {
        ShowResult(9);
        return false;
    }
    if (party->GetCount() >= CPartyMgr::kMaxMembers) {
        ShowResult(4);
        return false;
    }
    return true;
}

// Registering is for players without a party, whether they lead it or not.
bool CUIPartyMatchingSystem::CheckCanRegister() {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (party && party->IsInParty()) {
        ShowResult(36);
        return false;
    }
    return true;
}

void CUIPartyMatchingSystem::WhisperSelected() {
    const MatchingEntry* entry = SelectedEntry();
    if (entry && g_pPlayerEntity) MessengerChatWhisper(entry->name);
}

// A listed player who has joined the own party makes the shown page out of date, so it is
// requested again. The search stops at the first match: one request for a call, however many
// members are listed.
void CUIPartyMatchingSystem::CheckPartyMembers() {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (!party || party->GetCount() < 2 || m_data.pageCount < 1 || m_data.UsableCount() < 1) return;
    for (const auto& member : party->GetMembers())
        for (int i = 0; i < m_data.UsableCount(); ++i)
            if (member && member->key.id == m_data.entries[i].characterId) {
                m_pageRequest = true;
                RequestPage();
                return;
            }
}

// Blocks the paging and band buttons until Update has counted kCooldown seconds.
void CUIPartyMatchingSystem::RestartCooldown() {
    m_ready = false;
    m_timer = 0.0f;
}

// Starts ready, so the first paging click after opening has no wait.
void CUIPartyMatchingSystem::Activate() {
    m_active = true;
    m_timer = 0.0f;
    m_ready = true;
}

// Ends any running wait and goes back to page 1, which is what the next opening asks for.
void CUIPartyMatchingSystem::Deactivate() {
    m_active = false;
    m_timer = 0.0f;
    m_ready = true;
    m_page = 1;
    RefreshPageText();
    // Has to follow RefreshPageText, which has just written a page number into this label.
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kPageText))) text->SetText("");
}

// Counts the wait, sends waiting requests and compares the list with the party even while the page
// is not active; just the refusal test below needs an active page.
void CUIPartyMatchingSystem::Update(float seconds) {
    if (!m_ready) {
        m_timer += seconds;
        if (m_timer >= kCooldown) m_ready = true;
    }
    RequestPage();
    CheckPartyMembers();
    if (!m_active || !m_owner) return;
    // Catches a player who walks into a refused area with the window open. ShowPage(kNoPage)
    // deactivates this page, so the notice comes once and not on every Update.
    if (const int code = GetMatchingRefusal()) {
        ShowNotice(code);
        if (CUIMgr* ui = MatchingUi(m_owner)) ui->CloseWindowLater(CUIPartyMatchingMgr::kWindowId);
        m_owner->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
        m_owner->ShowPage(CUIPartyMatchingMgr::kNoPage);
    }
}

// While the withdraw question is open it gets every press and the page gets none. Otherwise the
// first control that accepts the press ends the search.
bool CUIPartyMatchingSystem::OnLButtonDown() {
    if (m_owner && m_owner->GetConfirm()) return m_owner->GetConfirm()->OnLButtonDown();
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int c = int(i);
        const bool paging = c == kPrevious || c == kNext || (c >= kFirstBand && c <= kLast) || c == kGo;
        // During the wait these buttons don't even see the press. The other controls, such as
        // close or whisper, keep working.
        if (paging && !m_ready) continue;
        if (!GetControl(c)->OnLButtonDown()) continue;
        if (c == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Remembers where inside the window the title was caught: cursor 230 with the window
            // at 200 gives 30. Without the offset the window's corner would jump to the cursor.
            m_grabX = x - m_x;
            m_grabY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUIPartyMatchingSystem::OnMouseMove() {
    if (m_owner && m_owner->GetConfirm() && m_owner->GetConfirm()->OnMouseMove()) return true;
    int x = 0, y = 0;
    // Both pages move together, so changing between list and help doesn't make the window jump.
    if (hud::HeldDragPosition(*this, kTitle, m_grabX, m_grabY, x, y) && m_owner) {
        if (m_owner->GetListPage()) m_owner->GetListPage()->SetPosition(x, y);
        if (m_owner->GetHelpPage()) m_owner->GetHelpPage()->SetPosition(x, y);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIPartyMatchingSystem::OnMouseWheel(int delta) {
    CUIControlListBox* list = List();
    return list && list->OnMouseWheel(delta);
}

// Handles a release while the withdraw question is open; the caller has checked that owner and
// dialog exist. Answer 1 withdraws and closes, 2 just closes, and with any other result the dialog
// stays. CloseConfirm destroys the dialog, so it must not be touched afterwards.
bool CUIPartyMatchingSystem::OnConfirmClick() {
    CUIChildDlg* dialog = m_owner->GetConfirm();
    if (!dialog->OnLButtonUp()) return false;
    if (dialog->result == 1) {
        // The server reads nothing from the byte; it goes out as 0.
        SendPartyMatchingWithdraw();
        m_owner->CloseConfirm();
    } else if (dialog->result == 2) {
        m_owner->CloseConfirm();
    }
    return true;
}

bool CUIPartyMatchingSystem::OnLButtonUp() {
    if (m_owner && m_owner->GetConfirm()) return OnConfirmClick();
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    // Choosing a row makes no sound; the other controls click.
    if (clicked != kList) hud::PlayUiSound("click.wav");
    switch (clicked) {
        case kClose:
            if (m_owner) m_owner->CloseAll();
            break;
        case kWhisper:
            if (CheckSelection(1)) WhisperSelected();
            break;
        case kInvite:
            // The selection is tested before the party, so without a valid row the player hears
            // about that first.
            if (CheckSelection(2) && CheckCanInvite() && m_owner) m_owner->ShowPopup(CUIPartyMatchingMgr::kInvitePopup);
            break;
        case kRegister:
            if (CheckCanRegister() && m_owner) m_owner->ShowPopup(CUIPartyMatchingMgr::kRegisterPopup);
            break;
        case kPrevious:
        case kNext:
            ChangePage(clicked == kPrevious ? kPreviousPage : kNextPage);
            // The wait starts even if ChangePage only showed a notice.
            RestartCooldown();
            break;
        case kList:
            if (CUIControlListBox* list = List()) {
                // The click is where m_selected gets a row; the row count is noted with it so that
                // SelectedEntry can compare the two.
                m_rowCount = list->GetCount();
                m_selected = list->GetCurSel();
            }
            break;
        case kFirst:
        case kLast:
        case kGo:
            ChangePage(clicked == kFirst ? kFirstPage : clicked == kLast ? kLastPage : kTypedPage);
            RestartCooldown();
            break;
        case kHelp:
            // Empties just the visible rows; m_data keeps its entries. ShowPage then deactivates
            // this page, which sets it back to page 1.
            if (CUIControlListBox* list = List()) list->ResetContent();
            if (m_owner) m_owner->ShowPage(CUIPartyMatchingMgr::kHelpPage);
            break;
        case kWithdraw:
            if (m_owner) m_owner->ShowConfirm();
            break;
        default:
            if (clicked >= kFirstBand && clicked <= kLastBand) {
                // SetCategory has to come before RequestPage, as it sets the flag and the band
                // that are sent.
                SetCategory(clicked - kFirstBand);
                HighlightCategory(clicked, kBandColour);
                RequestPage();
                RestartCooldown();
            }
            break;
    }
    return true;
}

void CUIPartyMatchingSystem::Show() {
    ShowImagesAndControls();
    // Drawn last, so the question lies on top of the page.
    if (m_owner && m_owner->GetConfirm()) m_owner->GetConfirm()->Show();
}

// ---------------------------------------------------------------- the help page

CUIPartyMatchingHelp::CUIPartyMatchingHelp(CUIPartyMatchingMgr* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    SetParent(owner);
    if (!LoadMatchingLayout(*this, kLayoutFile, kControls)) return;
    SetLabelColour(GetControl(kHelpButton), 0xFFFFFF00, 0xFFFFFF00);
    // Text ids for the help lines. Two ids are joined into one row; 0 as the second means the
    // first text stands alone.
    static const int lines[17][2] = {{61100, 61101},     {61102, 61103}, {61104, 61105}, {5000092, 5000093},
                                     {61107, 61108},     {61109, 0},     {5000094, 5000095}, {5000096, 5000097},
                                     {61112, 61113},     {61114, 61115}, {61116, 0},     {5000102, 5000103},
                                     {61118, 0},         {61119, 61120}, {5000100, 5000101}, {61122, 0},
                                     {61123, 61124}};
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    for (const auto& line : lines) {
        std::string text = hud::GameText(line[0]);
        if (line[1]) text += hud::GameText(line[1]);
        list->AddString(text.c_str(), 13);
    }
    list->ResetLayout();
    list->SetScrollPos(0);
}

void CUIPartyMatchingHelp::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

bool CUIPartyMatchingHelp::OnLButtonDown() { return hud::PressAndStartDrag(*this, 0, m_grabX, m_grabY); }

bool CUIPartyMatchingHelp::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, 0, m_grabX, m_grabY, x, y)) {
        SetPosition(x, y);
        // Takes the hidden list page along, as the list page does with this one.
        if (m_owner && m_owner->GetListPage()) m_owner->GetListPage()->SetPosition(x, y);
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIPartyMatchingHelp::OnMouseWheel(int delta) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    return list && list->OnMouseWheel(delta);
}

bool CUIPartyMatchingHelp::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    hud::PlayUiSound("click.wav");
    if (clicked == 1 && m_owner) {
        // The help layout uses the list page's indexes for the band buttons. A click on one
        // chooses the band, sends the request at once and goes back to the list, where the rows
        // appear when the answer comes.
        m_owner->CloseAll();
    } else if (clicked >= CUIPartyMatchingSystem::kFirstBand && clicked <= CUIPartyMatchingSystem::kLastBand && m_owner) {
        if (CUIPartyMatchingSystem* page = m_owner->GetListPage()) {
            page->SetCategory(clicked - CUIPartyMatchingSystem::kFirstBand);
            page->HighlightCategory(clicked, CUIPartyMatchingSystem::kBandColour);
            page->RequestPage();
        }
        m_owner->ShowPage(CUIPartyMatchingMgr::kListPage);
    }
    return true;
}

void CUIPartyMatchingHelp::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        // Indexes in the help layout of the buttons that are drawn faint.
        const bool greyed = (i >= 2 && i <= 6) || i == 19 || i == 20 || i == 22 || i == 24;
        if (!greyed) {
            DrawControl(control);
            continue;
        }
        // The list page's buttons shown for reference: their first picture, faint.
        DrawButtonPictureAtAlpha(control, 70);
    }
}

// ---------------------------------------------------------------- the registration pop-up

CUIPartyMatchingRegister::CUIPartyMatchingRegister(CUIPartyMatchingMgr* owner)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    SetParent(owner);
    if (!LoadMatchingLayout(*this, kLayoutFile, kControls)) return;
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) {
        box->SetEditStyle(0);
        if (EditControlClass* input =
                box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), int(kTextMax)))
            input->ClearText();
    }
    Centre();
}

void CUIPartyMatchingRegister::Centre() { CentreMatchingPopup(*this); }

void CUIPartyMatchingRegister::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// Empties the box and gives it the keyboard. Used on opening and after a refused text, so the
// player can type again at once.
void CUIPartyMatchingRegister::ClearAndFocus() {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit));
    EditTextInputClass* input = box ? box->GetInput() : nullptr;
    if (!input) return;
    input->ClearText();
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetCurrentInput(input);
    box->FocusEdit();
}

// Each opening starts with an empty text and no OK click left over.
void CUIPartyMatchingRegister::Activate() {
    m_active = true;
    m_okPressed = false;
    ClearAndFocus();
    Centre();
}

void CUIPartyMatchingRegister::BuildBlock(const std::string& text, uint8_t (&block)[kBlockSize]) {
    PartyMatchingRegisterBlock(text, block);
}

// Runs on every Update and on the OK click, and returns true only when a text was sent, which
// tells the caller to close the pop-up. An empty or forbidden text gives a chat line and leaves
// the pop-up open.
bool CUIPartyMatchingRegister::SubmitRegistration() {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit));
    EditTextInputClass* input = box ? box->GetInput() : nullptr;
    if (!m_active || !input) return false;
    char buffer[EditTextInputClass::kTextSize] = {};
    const int length = input->GetText(buffer);
    // At most 64 bytes are taken, and a length that is not positive gives an empty text.
    std::string text(buffer, size_t(length > 64 ? 64 : (length > 0 ? length : 0)));
    // Without Enter or OK this is just a look at the box on an ordinary Update.
    if (!input->m_enterPressed && !m_okPressed) return false;
    // Uses up the key press. Left set, it would submit again on the next Update and repeat the
    // refusal.
    input->m_enterPressed = false;
    if (text.empty()) {
        hud::ChatLine(hud::GameText(texts::kTypeTextFirst), 12);
        ClearAndFocus();
        return false;
    }
    // The filter gets a copy. A hit refuses the whole text, and what is sent is the text as typed.
    std::string filtered = text;
    FontClass* fonts = FontClass::GetInstance();
    if (fonts && fonts->FilterCurseWords(filtered)) {
        hud::ChatLine(hud::GameText(texts::kForbiddenWord), 12);
        ClearAndFocus();
        return false;
    }
    SendPartyMatchingRegister(text);
    input->ClearText();
    return true;
}

void CUIPartyMatchingRegister::Update(float) {
    // This is the way the Enter key submits; the OK button goes through OnLButtonUp.
    if (SubmitRegistration() && m_owner) m_owner->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
}

bool CUIPartyMatchingRegister::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CUIPartyMatchingRegister::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIPartyMatchingRegister::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    hud::PlayUiSound("click.wav");
    if (clicked == kCancel) {
        auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit));
        if (box && box->GetInput()) box->GetInput()->ClearText();
        if (m_owner) m_owner->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
    } else if (clicked == kOk) {
        // The flag holds just for this call. If it stayed set after a refusal, the next Update
        // would submit again without a click.
        m_okPressed = true;
        if (SubmitRegistration() && m_owner) m_owner->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
        m_okPressed = false;
    }
    return true;
}

void CUIPartyMatchingRegister::Show() { ShowImagesAndControls(); }

// ---------------------------------------------------------------- the invitation pop-up

CUIPartyMatchingSummons::CUIPartyMatchingSummons(CUIPartyMatchingMgr* owner)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    SetParent(owner);
    if (!LoadMatchingLayout(*this, kLayoutFile, kControls)) return;
    Centre();
}

void CUIPartyMatchingSummons::Centre() { CentreMatchingPopup(*this); }

void CUIPartyMatchingSummons::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// Builds the question from the selected entry's name and text 61071, so the selection must be made
// before the pop-up opens. Without a selection the text stands without a name.
void CUIPartyMatchingSummons::Activate() {
    m_active = true;
    const MatchingEntry* entry = m_owner && m_owner->GetListPage() ? m_owner->GetListPage()->SelectedEntry() : nullptr;
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kMessage)))
        text->SetText((entry ? entry->name : std::string()) + hud::GameText(61071));
    Centre();
}

bool CUIPartyMatchingSummons::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CUIPartyMatchingSummons::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIPartyMatchingSummons::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    hud::PlayUiSound("click.wav");
    // Both buttons invite and differ in the flag alone: kInviteFlag1 sends 1, the other 0.
    if (clicked == kInviteFlag0 || clicked == kInviteFlag1) {
        CUIPartyMatchingSystem* page = m_owner ? m_owner->GetListPage() : nullptr;
        // The selection is read again at the click. If a new list came in while the pop-up was
        // open, there is none any more: nothing is sent and the pop-up just closes.
        const MatchingEntry* entry = page ? page->SelectedEntry() : nullptr;
        CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
        if (entry && party) party->InviteByMatching(entry->characterId, entry->name, clicked == kInviteFlag1 ? 1 : 0);
        if (m_owner) m_owner->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
    } else if (clicked == kClose && m_owner) {
        m_owner->ShowPopup(CUIPartyMatchingMgr::kNoPopup);
    }
    return true;
}

void CUIPartyMatchingSummons::Show() { ShowImagesAndControls(); }

// ---------------------------------------------------------------- the window

CUIPartyMatchingMgr::CUIPartyMatchingMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_list = std::make_unique<CUIPartyMatchingSystem>(this);
    m_help = std::make_unique<CUIPartyMatchingHelp>(this);
    m_register = std::make_unique<CUIPartyMatchingRegister>(this);
    m_invite = std::make_unique<CUIPartyMatchingSummons>(this);
    // The list is the page set from the start, though not yet activated. Activate on the manager
    // would bring it up.
    m_openPage = m_list.get();
    CopyLayout(m_list.get());
}

// The children hold a plain pointer to this object, so they are destroyed here while it still
// exists. m_openPage and m_openPopup own nothing and must not be used after this.
CUIPartyMatchingMgr::~CUIPartyMatchingMgr() {
    m_confirm.reset();
    m_register.reset();
    m_invite.reset();
    m_list.reset();
    m_help.reset();
}

// Null when there is no interface yet or the window with this id is of another type.
CUIPartyMatchingMgr* CUIPartyMatchingMgr::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIPartyMatchingMgr*>(ui->FindWindowById(kWindowId)) : nullptr;
}

// Changes the page. The old one is always deactivated first, even when the same page is asked for
// again; for the list this means back to page 1. A number that is neither list nor help leaves no
// page open.
void CUIPartyMatchingMgr::ShowPage(int n) {
    if (m_openPage) m_openPage->Deactivate();
    m_openPage = n == kListPage ? static_cast<CUIBase*>(m_list.get())
               : n == kHelpPage ? static_cast<CUIBase*>(m_help.get())
                                : nullptr;
    if (m_openPage) m_openPage->Activate();
}

// Works like ShowPage, for the pop-ups. The page below stays open and active, so its selection is
// still there for the invitation.
void CUIPartyMatchingMgr::ShowPopup(int n) {
    if (m_openPopup) m_openPopup->Deactivate();
    m_openPopup = n == kRegisterPopup ? static_cast<CUIBase*>(m_register.get())
                : n == kInvitePopup   ? static_cast<CUIBase*>(m_invite.get())
                                      : nullptr;
    if (m_openPopup) m_openPopup->Activate();
}

// Replaces a question that is still open, so there is one at most. Its answer is read by the list
// page's OnConfirmClick.
void CUIPartyMatchingMgr::ShowConfirm() {
    m_confirm.reset();
    m_confirm = std::make_unique<CUIChildDlg>(kConfirmId, 0, 0, 100, 100, hud::GameText(kConfirmText), 0.0f, true,
                                              true, false, false, uint16_t(0), false, 0);
    m_confirm->CenterOnScreen();
    m_confirm->Activate();
}

void CUIPartyMatchingMgr::CloseConfirm() {
    if (!m_confirm) return;
    m_confirm->Deactivate();
    m_confirm.reset();
}

// The first byte is the result: 0 means a list follows, anything else is an error code. An empty
// answer is dropped before that byte is read. FillList gets the whole block, with the result byte
// still in front.
void CUIPartyMatchingMgr::ApplyList(const uint8_t* page, size_t size) {
    if (!page || size < 1) return;
    if (page[0] != 0) return ShowError(page[0]);
    if (m_list) m_list->FillList(page, size);
}

// Called by the close buttons of both pages. An open pop-up would have taken the click, so none is
// open when it comes from there.
void CUIPartyMatchingMgr::CloseAll() {
    if (CUIMgr* ui = MatchingUi(this)) ui->CloseWindow(kWindowId);
    ShowPage(kNoPage);
}

// Opens the window or closes it again. Inside an instance, or with content 133 off, the button
// does nothing and says nothing; a refusal shows its notice.
void CUIPartyMatchingMgr::OnMatchingButton() {
    if ((g_pGameDocFrame && g_pGameDocFrame->GetIndunLogic()) || !hud::ContentOn(133)) return;
    if (const int code = CUIPartyMatchingSystem::GetMatchingRefusal()) return CUIPartyMatchingSystem::ShowNotice(code);
    CUIMgr* ui = MatchingUi(this);
    const bool pageOpen = (m_list && m_list->IsActive()) || (m_help && m_help->IsActive());
    // An open pop-up or question blocks closing by this button; the press then has no effect.
    const bool popupOpen = (m_register && m_register->IsActive()) || (m_invite && m_invite->IsActive()) || m_confirm;
    if (!pageOpen) {
        hud::PlayUiSound("partymatching.wav");
        // Picks the band and sends the request before the window opens. It also needs the page
        // number that the last Deactivate left.
        if (m_list) m_list->ResetToLevelBand();
        if (ui) ui->OpenWindow(kWindowId, 0);
        ShowPage(kListPage);
    } else if (!popupOpen) {
        hud::PlayUiSound("openwindow.wav");
        if (ui) ui->CloseWindow(kWindowId);
        ShowPage(kNoPage);
    }
}

bool CUIPartyMatchingMgr::OnLButtonDown() {
    // An open pop-up takes the press even if it hits nothing there, so the page below can't be
    // clicked. Release and HitTest follow the same rule.
    if (m_openPopup) return m_openPopup->OnLButtonDown();
    return m_openPage && m_openPage->OnLButtonDown();
}

bool CUIPartyMatchingMgr::OnLButtonUp() {
    if (m_openPopup) return m_openPopup->OnLButtonUp();
    return m_openPage && m_openPage->OnLButtonUp();
}

bool CUIPartyMatchingMgr::HitTest() {
    if (m_openPopup) return m_openPopup->HitTest();
    return m_openPage && m_openPage->HitTest();
}

bool CUIPartyMatchingMgr::OnMouseMove() {
    if (m_openPopup && m_openPopup->IsActive()) return m_openPopup->OnMouseMove();
    return m_openPage && m_openPage->IsActive() && m_openPage->OnMouseMove();
}

// The wheel goes to the page even with a pop-up open.
bool CUIPartyMatchingMgr::OnMouseWheel(int delta) { return m_openPage && m_openPage->OnMouseWheel(delta); }

// The page is updated under an open pop-up too, so its waiting time and its requests go on.
void CUIPartyMatchingMgr::Update(float seconds) {
    if (m_openPage) m_openPage->Update(seconds);
    if (m_openPopup) m_openPopup->Update(seconds);
}

// The page comes first, so that the pop-up is drawn over it.
void CUIPartyMatchingMgr::Show() {
    if (m_openPage) m_openPage->Show();
    if (m_openPopup) m_openPopup->Show();
}

// Brings back the page and pop-up that were last set, since Deactivate leaves both pointers as
// they are.
void CUIPartyMatchingMgr::Activate() {
    m_active = true;
    if (m_openPage) m_openPage->Activate();
    if (m_openPopup) m_openPopup->Activate();
}

void CUIPartyMatchingMgr::Deactivate() {
    m_active = false;
    if (m_openPage) m_openPage->Deactivate();
    if (m_openPopup) m_openPopup->Deactivate();
}

void CUIPartyMatchingMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    PlaceChildren();
}

// The two pages share the window's corner; the pop-ups ignore it and go to the middle of the
// screen.
void CUIPartyMatchingMgr::PlaceChildren() {
    if (m_list) m_list->SetPosition(m_x, m_y);
    if (m_help) m_help->SetPosition(m_x, m_y);
    if (m_register) m_register->Centre();
    if (m_invite) m_invite->Centre();
}

// Just the list page's layout decides. A faulty layout of another part doesn't keep the window
// shut.
bool CUIPartyMatchingMgr::CanOpen() { return m_list && m_list->IsOpenable(); }

void CUIPartyMatchingMgr::OnResolutionChanged() {
    // Has to come first, as PlaceChildren passes on the m_x and m_y that result from it.
    // ResetPosition keeps the same order.
    RescaleToScreen();
    PlaceChildren();
}

void CUIPartyMatchingMgr::ResetPosition() {
    ApplyAnchor(GetAnchorKind());
    PlaceChildren();
}

// Reads what was kept for this window under the given change: a number for an error, bytes for a
// list. Other changes are ignored, and an empty list answer is dropped by ApplyList.
void CUIPartyMatchingMgr::OnModelChanged(int change) {
    if (change == party::kMatchingError) {
        ShowError(screens::KeptValue(kWindowId, change));
    } else if (change == party::kMatchingList) {
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
        ApplyList(kept.data(), kept.size());
    }
}
