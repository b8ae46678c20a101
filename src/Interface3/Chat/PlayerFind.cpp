/*
 * Runs the messenger page that searches for players by name, job and a free text. Search empties
 * the three input boxes and sends the query; the answer reaches SetSearchResult, which decodes it
 * into m_rows and fills the list box. The buttons for adding a friend, blocking and whispering
 * work on the selected row, which they get from ActionRow. Sorting and new results go through
 * RefreshList, which clears m_selected because the old index may then name another player. The
 * page also keeps a search option that is asked for on each activation and set from the server's
 * answers.
 */
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "app/GameClientManager.h"
#include "tables/TextMgr.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int kSearchNoneText = 2323, kSearchOwnText = 7830, kSearchOptionText = 7827;
constexpr int kSearchCountHead = 6305, kSearchCountTail = 6303;
// Used twice: as the limit of each input box and as the cut when its text is read back.
constexpr size_t kSearchNameMax = 20, kSearchJobMax = 20, kSearchTextMax = 30;

// Job names the search accepts, tried in this order: text number and job code.
constexpr int kSearchJobs[24][2] = {
    {6102, 1},  {6103, 2},  {6104, 3},  {6108, 5},  {6109, 6},  {6110, 7},  {6114, 9},  {6115, 10},
    {6116, 11}, {6119, 13}, {6122, 14}, {6123, 15}, {6127, 29}, {6128, 30}, {6129, 31}, {6130, 21},
    {6131, 22}, {6132, 23}, {6133, 17}, {6134, 18}, {6135, 19}, {6136, 25}, {6137, 26}, {6138, 27},
};

void SearchVoice(const char* file) {
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->PlaySystemVoice(file);
}

}  // namespace

CPlayerFind::CPlayerFind(CPlayerFindMgr* owner) : CMessengerPage(owner, kLayoutFile, kControls) {
    // The base constructor makes the page unopenable when its layout has the wrong number of
    // controls. The indexes below could then name other controls, so no inputs are created.
    if (!IsOpenable()) return;
    const std::pair<int, int> boxes[3] = {{kNameBox, int(kSearchNameMax)}, {kJobBox, int(kSearchJobMax)},
                                          {kTextBox, int(kSearchTextMax)}};
    for (const auto& [control, maxLength] : boxes)
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(control)))
            if (EditControlClass* input =
                    box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), maxLength))
                input->ClearText();
}

void CPlayerFind::Activate() {
    m_active = true;
    RequestSearchOption();
}

void CPlayerFind::RequestSearchOption() {
    messenger::SendSearchOptionRequest();
}

// m_option changes at once, before any answer. OnSearchOption later overwrites it with the
// reported value and sets the check box to match.
void CPlayerFind::ToggleSearchOption() {
    m_option = !m_option;
    messenger::SendSearchOptionSet(m_option);
}

void CPlayerFind::OnSearchOption(int value) {
    m_option = value != 0;
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kOption))) box->SetCheck(m_option);
}

void CPlayerFind::OnSearchOptionChanged(int value) {
    OnSearchOption(value);
    hud::ChatLine(hud::GameText(kSearchOptionText), 6);
}

// Compares without regard to case and writes out only on a match. A job whose game text is empty
// is skipped.
bool CPlayerFind::MatchJobName(const std::string& typed, int textNumber, int& out, int code) {
    const char* text = hud::GameText(textNumber);
    if (!*text || strcasecmp(text, typed.c_str()) != 0) return false;
    out = code;
    return true;
}

// Returns -1 for an empty or unknown job name. Typing the text numbered 6108 in any mix of upper
// and lower case gives code 5.
int CPlayerFind::JobCodeOf(const std::string& typed) {
    int code = -1;
    if (typed.empty()) return code;
    for (const auto& job : kSearchJobs)
        if (MatchJobName(typed, job[0], code, job[1])) break;
    return code;
}

// Reads and empties a box in one go, so a second call gives an empty string. A missing control or
// input also gives an empty string.
std::string CPlayerFind::TakeBoxText(int control, size_t maxLength) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    EditTextInputClass* input = box ? box->GetInput() : nullptr;
    if (!input) return {};
    char buffer[EditTextInputClass::kTextSize] = {};
    const int length = input->GetText(buffer);
    input->ClearText();
    // A negative length counts as 0, and a longer text is cut: length 25 with a limit of 20 keeps
    // 20 bytes.
    return std::string(buffer, std::min(size_t(std::max(length, 0)), maxLength));
}

void CPlayerFind::Search() {
    // The boxes are emptied even when no search is sent afterwards.
    const std::string name = TakeBoxText(kNameBox, kSearchNameMax);
    const std::string job = TakeBoxText(kJobBox, kSearchJobMax);
    const std::string text = TakeBoxText(kTextBox, kSearchTextMax);
    // An unknown job becomes -1, the same as no job. With a name or text beside it the search
    // still goes out; alone it stops at the check below.
    const int code = JobCodeOf(job);
    // All three empty: nothing to look for.
    if (name.empty() && text.empty() && code == -1) return;
    if (messenger::SendPlayerSearch(name, code, text) != 0) return;
    // Old results are dropped only after a successful send. With m_count at 0, ActionRow has no
    // row to give until the answer arrives.
    for (FoundPlayerEntry& row : m_rows) row = FoundPlayerEntry();
    m_count = 0;
    m_value = 0;
}

void CPlayerFind::SetSearchResult(const uint8_t* message, size_t size) {
    for (FoundPlayerEntry& row : m_rows) row = FoundPlayerEntry();
    m_count = 0;
    // The header takes 6 bytes: one that is not read here, a 4-byte value and the row count. This
    // check also keeps size - 6 below from wrapping around to a huge number.
    if (!message || size < 6) return RefreshList();
    m_value = int32_t(MessengerLe32(message + 1));
    // The count is a single byte, so it can announce up to 255 rows. If it says 60 but the message
    // holds 10 whole records, 10 rows are kept; the division drops a partial record at the end.
    const int announced = message[5];
    // At most 50 rows, and no more than the message carries.
    m_count = std::min(std::min(announced, int(kMaxRows)), int((size - 6) / kRecordSize));
    // Tests the announced number and not m_count, so a message cut short is not reported as an
    // empty search.
    if (announced == 0) {
        hud::ChatLine(hud::GameText(kSearchNoneText), 6);
        SearchVoice("SystemVoice\\sys_voice06.wav");
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    for (int i = 0; i < m_count; ++i) {
        const uint8_t* record = message + 6 + size_t(i) * kRecordSize;
        FoundPlayerEntry& row = m_rows[i];
        row.id = MessengerLe32(record);
        const char* job = texts ? texts->GetJobText(MessengerLe32(record + 4)) : nullptr;
        row.job = job ? job : "";
        const char* name = reinterpret_cast<const char*>(record + 8);
        // The name may fill its field without a closing zero, so the scan stops after 20 bytes.
        row.name.assign(name, strnlen(name, 20));
        row.place = MessengerPlaceText(MessengerLe32(record + 29), MessengerLe32(record + 33));
    }
    RefreshList();
}

// List rows follow the order of m_rows, since ActionRow uses the selected number as an index into
// it.
void CPlayerFind::RefreshList() {
    CUIControlListBox* list = ResetList(kList, kFirstHead, 3);
    for (int i = 0; i < m_count && list; ++i) {
        const std::string columns[3] = {m_rows[i].name, m_rows[i].job, m_rows[i].place};
        AddRow(list, columns, 3);
    }
    if (list) list->RebuildRows();
    m_selected = -1;
}

// Columns are 0 for name, 1 for job and 2 for place, each with its own direction flag that flips
// after every sort.
void CPlayerFind::SortBy(int column) {
    if (column < 0 || column > 2) return;
    // Returns a reference, so comparing two rows copies no strings.
    auto key = [column](const FoundPlayerEntry& r) -> const std::string& {
        return column == 0 ? r.name : column == 1 ? r.job : r.place;
    };
    const bool descending = m_descending[column];
    SortRows(m_rows, m_count, descending, [&key](const FoundPlayerEntry& a, const FoundPlayerEntry& b) {
        return std::strcmp(key(a).c_str(), key(b).c_str());
    });
    m_descending[column] = !descending;
    RefreshList();
}

// Gives the selected row, or null after telling the player why: nothing is selected, or the row is
// the player's own character. The pointer leads into m_rows, so use it at once and don't keep it
// past a new search or sort.
const FoundPlayerEntry* CPlayerFind::ActionRow() const {
    if (m_selected < 0 || m_selected >= m_count) {
        ShowNoSelection();
        return nullptr;
    }
    // Without a player entity the check for the own character is skipped.
    const CPlayer* self = g_pPlayerEntity;
    if (self && m_rows[m_selected].id == self->GetCharacterId()) {
        hud::ChatLine(hud::GameText(kSearchOwnText), 6);
        return nullptr;
    }
    return &m_rows[m_selected];
}

bool CPlayerFind::OnLButtonDown() { return PressControls(); }

bool CPlayerFind::OnMouseMove() { return DragMessenger(); }

bool CPlayerFind::OnMouseWheel(int delta) {
    CUIControlListBox* list = ListBox(kList);
    return list && list->OnMouseWheel(delta);
}

bool CPlayerFind::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        if (!GetControl(index)->OnLButtonUp()) continue;
        if (index == kList) {
            TakeListSelection(kList);
            return true;
        }
        if ((index >= kClose && index <= kWhisper) || index == kSearch || index == kOption || index >= kFirstSort)
            hud::PlayUiSound("click.wav");
        switch (index) {
            case kClose: CloseMessenger(); break;
            case kBlockTab: SwitchTo(CPlayerFindMgr::kBlockPage); break;
            case kFriendTab: SwitchTo(CPlayerFindMgr::kFriendPage); break;
            case kAddFriend:
                if (const FoundPlayerEntry* row = ActionRow()) CFriendList::RequestAddFriendById(row->id);
                break;
            case kBlock:
                if (const FoundPlayerEntry* row = ActionRow()) CInterception::RequestBlockById(row->id);
                break;
            case kChatWhisper: {
                // The chat input is checked before ActionRow, so without one the click ends
                // quietly instead of posting a message about the selection.
                EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
                if (!pool || !pool->GetCurrentInput()) break;
                if (const FoundPlayerEntry* row = ActionRow()) MessengerChatWhisper(row->name);
                break;
            }
            case kWhisper: {
                CUIOneToOneChatMgr* whispers = CUIOneToOneChatMgr::Find();
                if (!whispers) break;
                if (const FoundPlayerEntry* row = ActionRow()) whispers->OpenWhisper(0, row->name.c_str());
                break;
            }
            case kSearch: Search(); break;
            case kOption: ToggleSearchOption(); break;
            default:
                // Sort buttons sit side by side in the order of the columns: kFirstSort + 1 gives
                // column 1, the job.
                if (index >= kFirstSort && index < kFirstSort + 3) SortBy(index - kFirstSort);
                break;
        }
        return true;
    }
    return false;
}

void CPlayerFind::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The text must be set before the controls are drawn to show in this frame. It gives the
    // number of rows held, which can be lower than the number the server announced.
    if (auto* count = dynamic_cast<CUIControlTextBox*>(GetControl(kCount)))
        count->SetText(std::string(hud::GameText(kSearchCountHead)) + std::to_string(m_count) +
                       hud::GameText(kSearchCountTail));
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
