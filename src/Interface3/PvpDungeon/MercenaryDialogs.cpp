// The mercenary dialogs: list (496), info (495), register (491), request (490), revenge (500) and
// give-up (493).
#include "Interface3/PvpDungeon/UIHonorSoldierGiveUpDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierInfoDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierListDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRegisterDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRequestDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRevengeDlg.h"

#include "EntityObject/ClientPvPSystem.h"
#include "Network/HonorSoldierMessages.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIHonorKillWindow.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/HonorSoldierRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "tables/PvPKillList.h"
#include "tables/TextIds.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace mercdlg {

CUIMgr* Ui() { return CUIMgr::GetInstance(); }

template <class W>
W* Find(int id) {
    // Also null if the window with this id is of another type, so callers need just one check.
    CUIMgr* ui = Ui();
    return ui ? dynamic_cast<W*>(ui->FindWindowById(id)) : nullptr;
}

void Close(int id) {
    if (CUIMgr* ui = Ui()) ui->CloseWindow(id);
}

// The reserved time limit of a commission; -1 without the reserved value.
float RequestTimeLimit() {
    return float(honor::Reserved("KEY_MERCENARY_REQUEST_TIME", "SKEY_MERCENARY_REQUEST_TIME"));
}

std::string EditText(const CUIBase& window, int index) {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(window.GetControl(index));
    if (!edit) return {};
    // Zeroed so that the result is an empty string if GetText writes nothing.
    char buffer[1024] = {};
    edit->GetText(buffer);
    return buffer;
}

void SetEditText(CUIBase& window, int index, const char* text) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(window.GetControl(index))) edit->SetText(text);
}

// The typed reward without its grouping commas.
std::string RewardDigits(const std::string& typed) {
    // Only commas go: "1,250,000" becomes "1250000", while letters and signs stay for the caller
    // to judge.
    std::string digits;
    for (char c : typed)
        if (c != ',') digits.push_back(c);
    return digits;
}

// A reward as typed: digits only, at most 18 of them (a signed 64-bit amount); false for anything
// else.
bool ParseAmount(const std::string& typed, int64_t& amount) {
    const std::string digits = RewardDigits(typed);
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // Eighteen nines are still below the signed 64-bit maximum of about 9.22e18, so strtoll cannot
    // overflow. On false, amount keeps its old value.
    if (digits.empty() || digits.size() > 18) return false;
    amount = std::strtoll(digits.c_str(), nullptr, 10);
    return true;
}

// Refusals of the request dialog that have no text of their own in the result table.
constexpr int kBadRewardText = 2006064, kNoTimeLimitText = 2006056;

}  // namespace mercdlg


// ---------------------------------------------------------------- list (496)

CUIHonorSoldierListDlg::CUIHonorSoldierListDlg(CUIMgr* manager)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_list.ui"), m_manager(manager) {
    // Forced, so that texts and row buttons are set from the still empty rows whatever m_shownPage
    // holds.
    ShowRows(0, true);
}

void CUIHonorSoldierListDlg::Activate() {
    CUIBase::Activate();
    // Reopening asks again for the page last shown; the old rows stay visible until the answer
    // comes.
    RequestPage(m_page);
}

void CUIHonorSoldierListDlg::RequestPage(int page) {
    // One request at a time: until SetPage has run or a refusal has been reported, further page
    // clicks play their sound but send nothing.
    if (m_pending) return;
    m_pending = true;
    SendHonorSoldierListRequest(npcKey, uint8_t(page));
    if (auto* hub = mercdlg::Find<CUIHonorWindow>(CUIHonorWindow::kWindowId))
        if (CUIHonorBeenKilledWindow* killers = hub->GetBeenKilledPage()) killers->RequestHonorData();
}

void CUIHonorSoldierListDlg::SetPage(const uint8_t* records, int page, int count, int total) {
    m_pending = false;
    // All rows are emptied first, so a page of three records leaves nothing of the former page in
    // the rows below.
    for (MercenaryRecord& row : m_rows) row = MercenaryRecord();
    if (total < 0) total = 0;
    m_page = page < 0 ? 0 : page;
    m_lastPage = total / 10 + (total / 10 != 0 && total % 10 != 0 ? 1 : 0);
    if (m_page > m_lastPage) m_page = m_lastPage;
    // Count is held to 0..kRows so the loop stays inside m_rows; records must hold count times
    // kSize bytes.
    if (count < 0) count = 0;
    if (count > kRows) count = kRows;
    for (int r = 0; r < count; ++r) m_rows[r] = MercenaryRecord::Read(records + r * MercenaryRecord::kSize);
    ShowRows(m_page, true);
}

void CUIHonorSoldierListDlg::ShowRows(int page, bool force) {
    // An unforced call for the page already shown does nothing. SetPage forces it, as the same
    // page may come back with other records.
    if (page == m_shownPage && !force) return;
    m_shownPage = page;
    for (int r = 0; r < kRows; ++r) {
        const MercenaryRecord& row = m_rows[r];
        const bool used = row.Used();
        honor::SetText(*this, kNameFirst + r, used ? row.name : std::string());
        honor::SetText(*this, kGuildFirst + r, used ? row.guildName : std::string());
        honor::SetText(*this, kNumberFirst + r, used ? std::to_string(row.number) : std::string());
        honor::ShowControl(*this, kRowButtonFirst + r, used);
    }
    // Pages count from 0 inside and from 1 on screen: page 0 with m_lastPage 4 passes 1 and 5.
    honor::SetText(*this, kPageText, honor::Format(2006002, "%d,%d", page + 1, m_lastPage + 1));
}

bool CUIHonorSoldierListDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    // The button's distance from kRowButtonFirst is the row in m_rows. ShowRows hides the buttons
    // of unused rows, so a click normally names a filled one.
    if (i >= kRowButtonFirst && i < kRowButtonFirst + kRows) {
        if (auto* info = mercdlg::Find<CUIHonorSoldierInfoDlg>(CUIHonorSoldierInfoDlg::kWindowId)) {
            // The record is handed over before the window opens, so the info dialog never opens
            // with the previous one.
            info->SetRecord(m_rows[i - kRowButtonFirst]);
            if (CUIMgr* ui = mercdlg::Ui()) ui->OpenWindow(CUIHonorSoldierInfoDlg::kWindowId, 0);
        }
        return true;
    }
    switch (i) {
        case kClose: honor::PlaySound("click.wav"); mercdlg::Close(kWindowId); break;
        case kFirst: honor::PlaySound("click.wav"); RequestPage(0); break;
        // Held at page 0, as Next is held at m_lastPage; at either end the click asks for the same
        // page again and so refreshes it.
        case kPrevious: honor::PlaySound("click.wav"); RequestPage(m_page - 1 < 0 ? 0 : m_page - 1); break;
        case kNext: honor::PlaySound("click.wav"); RequestPage(m_page + 1 > m_lastPage ? m_lastPage : m_page + 1); break;
        case kLast: honor::PlaySound("click.wav"); RequestPage(m_lastPage); break;
        default: break;
    }
    return true;
}

void CUIHonorSoldierListDlg::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Mark cells are the reason for not using the inherited Show: they need the row's guild
        // id, and their plain control is drawn only when DrawGuildMarkCell falls back to it.
        if (i >= kMarkFirst && i < kMarkFirst + kRows) DrawGuildMarkCell(*this, i, m_rows[i - kMarkFirst].guildId);
        else DrawControl(GetControl(i));
    }
}

// ---------------------------------------------------------------- info (495)

CUIHonorSoldierInfoDlg::CUIHonorSoldierInfoDlg(CUIMgr* manager)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_popup_data.ui"), m_manager(manager) {}

void CUIHonorSoldierInfoDlg::SetRecord(const MercenaryRecord& record) {
    // A copy, because the caller's row is overwritten when the list receives its next page.
    m_record = record;
    honor::SetText(*this, kName, record.name);
    honor::SetText(*this, kGuild, record.guildName);
    honor::SetText(*this, kNumber, std::to_string(record.number));
    honor::SetText(*this, kMessage, record.message);
}

bool CUIHonorSoldierInfoDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i == kRequest) {
        honor::PlaySound("click.wav");
        // Closed before the checks, so the dialog is gone after a refusal as well.
        mercdlg::Close(kWindowId);
        // Both type word and id must match for the entry to be the player's own; nobody can hire
        // themselves, and only a notice is posted.
        if (g_pPlayerEntity && uint32_t(m_record.typeWord) == g_pPlayerEntity->GetTypeWord() &&
            uint32_t(m_record.id) == g_pPlayerEntity->GetId()) {
            honor::Post(honor::Text(2006051), 12);
        } else if (CClientPvPSystem* pvp = honor::LocalPvP()) {
            // A commission needs a target from the list of those who killed the player. With an
            // empty list the request dialog is not opened and a notice is posted instead.
            if (pvp->GetBeenKilledCount() > 0) {
                if (auto* request = mercdlg::Find<CUIHonorSoldierRequestDlg>(CUIHonorSoldierRequestDlg::kWindowId)) {
                    // Setup fills the target and count boxes and has to run before the dialog is
                    // shown.
                    request->Setup(m_record);
                    if (CUIMgr* ui = mercdlg::Ui()) ui->OpenWindow(CUIHonorSoldierRequestDlg::kWindowId, 0);
                }
            } else {
                honor::Post(honor::Text(2006054), 12);
            }
        }
    } else if (i == kClose) {
        honor::PlaySound("click.wav");
        mercdlg::Close(kWindowId);
    }
    return true;
}

// ---------------------------------------------------------------- register (491)

CUIHonorSoldierRegisterDlg::CUIHonorSoldierRegisterDlg(CUIMgr* manager)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_popup_register.ui"), m_manager(manager) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kMessageEdit))) {
        edit->SetEditStyle(4100);
        edit->CreateInput(7, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kMessageLength);
        edit->SetText("");
    }
}

// Sends the player's own entry. The window is closed before the edit box is read, so closing must
// leave the typed message in place.
void CUIHonorSoldierRegisterDlg::Register() {
    mercdlg::Close(kWindowId);
    // Starts from a fresh record: only type word, id and message are filled in here, the other
    // fields keep their defaults.
    m_record = MercenaryRecord();
    if (g_pPlayerEntity) {
        m_record.typeWord = int32_t(g_pPlayerEntity->GetTypeWord());
        m_record.id = int32_t(g_pPlayerEntity->GetId());
    }
    std::string message = mercdlg::EditText(*this, kMessageEdit);
    // The limit counts bytes of the string, not displayed characters.
    if (message.size() > size_t(kMessageLength)) message.resize(size_t(kMessageLength));
    m_record.message = message;
    SendHonorSoldierRegister(npcKey, m_record);
}

bool CUIHonorSoldierRegisterDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i == kRegister) {
        honor::PlaySound("click.wav");
        Register();
    } else if (i == kClose) {
        honor::PlaySound("click.wav");
        mercdlg::Close(kWindowId);
    }
    return true;
}

// ---------------------------------------------------------------- request (490)

CUIHonorSoldierRequestDlg::CUIHonorSoldierRequestDlg(CUIMgr* manager)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_popup_request.ui"), m_manager(manager),
      m_moneyTip(std::make_unique<CMoneyExplain>()) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kRewardEdit))) {
        if (EditControlClass* input = edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 80))
            input->m_numericOnly = true;  // the reward is typed as digits
        edit->SetText("");
    }
}

CUIHonorSoldierRequestDlg::~CUIHonorSoldierRequestDlg() = default;

// Null if the control is missing or is no combo box; each caller checks for it.
CUIControlComboBox* CUIHonorSoldierRequestDlg::Box(int index) const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(index));
}

std::string CUIHonorSoldierRequestDlg::RewardText() const { return mercdlg::EditText(*this, kRewardEdit); }

void CUIHonorSoldierRequestDlg::SetRewardText(const char* text) { mercdlg::SetEditText(*this, kRewardEdit, text); }

// Prepares the dialog for one mercenary: the boxes are refilled from the current killer list and
// any earlier wait is dropped. Without a PvP system nothing changes, not even m_record.
void CUIHonorSoldierRequestDlg::Setup(const MercenaryRecord& record) {
    CClientPvPSystem* pvp = honor::LocalPvP();
    if (!pvp) return;
    m_record = record;
    m_waiting = false;
    CUIControlComboBox* targets = Box(kTargetBox);
    if (!targets) return;
    if (CUIControlListBox* list = targets->GetListBox()) list->ResetContent();
    for (int i = 0; i < pvp->GetBeenKilledCount(); ++i)
        if (const PvPKillEntry* entry = pvp->GetBeenKilledEntry(i)) targets->AddString(entry->Name().c_str(), 13);
    if (CUIControlListBox* list = targets->GetListBox())
        list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    targets->SetCurSel(0);
    // Called by hand for the first entry, just as OnLButtonUp does after a choice, because this
    // step sets m_target and fills the count box.
    SelectTarget(0);
}

// Makes the killer at this index the target and offers as many counts as it has recall charges. An
// index outside the list leaves m_target null, and SendRequest then refuses.
void CUIHonorSoldierRequestDlg::SelectTarget(int index) {
    CClientPvPSystem* pvp = honor::LocalPvP();
    PvPKillEntry* entry = pvp && index >= 0 && index < pvp->GetBeenKilledCount() ? pvp->GetBeenKilledEntry(index) : nullptr;
    // Points at the PvP system's entry; the dialog does not own it.
    m_target = entry;
    if (!entry) return;
    CUIControlComboBox* counts = Box(kCountBox);
    if (!counts) return;
    if (CUIControlListBox* list = counts->GetListBox()) list->ResetContent();
    const int charges = entry->RecallCharges();
    if (charges > 0) {
        honor::ShowControl(*this, kSend, true);
        honor::SetText(*this, kStateText, honor::Text(2006068));
        // Three charges give the entries "1", "2" and "3", so the selected position is always one
        // less than the count.
        for (int n = 1; n <= charges; ++n) counts->AddString(std::to_string(n).c_str(), 13);
    } else {
        // Without charges the count box stays empty and the send button is hidden, so no request
        // can be started for this target.
        honor::ShowControl(*this, kSend, false);
        honor::SetText(*this, kStateText, honor::Text(2006067));
    }
    if (CUIControlListBox* list = counts->GetListBox())
        list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    counts->SetCurSel(0);
    // Without the reserved time limit no wait could be timed: the dialog says so and sends nothing,
    // rather than closing the moment a request went out.
    if (mercdlg::RequestTimeLimit() < 0.0f) {
        // Has to come after the charge branch, which may have shown the button just before.
        honor::ShowControl(*this, kSend, false);
        honor::SetText(*this, kStateText, honor::Text(mercdlg::kNoTimeLimitText));
    }
}

// Checks the reward, the player's money and then target, player and time limit; only if all pass
// is the commission sent and the wait started. On false, m_waiting and m_commission are unchanged.
bool CUIHonorSoldierRequestDlg::SendRequest() {
    int64_t reward = 0;
    // A reward that is not a number, or is 0 or less, is refused here: nothing goes out.
    if (!mercdlg::ParseAmount(RewardText(), reward) || reward <= 0) {
        honor::Post(honor::Text(mercdlg::kBadRewardText), 12);
        return false;
    }
    // A reward equal to all the money the player has still passes.
    if (reward > honor::LocalMoney()) {
        honor::PostText(honor::Text(85), 12);
        return false;
    }
    if (!m_target || !g_pPlayerEntity || mercdlg::RequestTimeLimit() < 0.0f) return false;
    CUIControlComboBox* counts = Box(kCountBox);
    MercenaryCommission c;
    c.number = -1;
    c.requesterType = int32_t(g_pPlayerEntity->GetTypeWord());
    c.requesterId = int32_t(g_pPlayerEntity->GetId());
    c.requesterName = g_pPlayerEntity->name;
    // Three parties meet here: the local player asks, the mercenary comes from m_record, and the
    // target is the chosen killer.
    c.mercenaryType = m_record.typeWord;
    c.mercenaryId = m_record.id;
    c.mercenaryName = m_record.name;
    c.targetType = int32_t(m_target->TypeWord());
    c.targetId = int32_t(m_target->Id());
    c.targetName = m_target->Name();
    // In the request the guild fields are those of the target; WithdrawRequest replaces them with
    // the mercenary's.
    c.guildId = m_target->GuildId();
    c.guildName = m_target->SecondName();
    c.reward = reward;
    c.state = MercenaryCommission::kNew;
    // Position 0 stands for a count of 1, so the third entry sends 3. Without a count box, 1 is
    // sent.
    c.count = uint8_t((counts ? counts->GetCurSel() : 0) + 1);
    // Kept because a later withdrawal has to repeat the same commission, whatever the boxes show
    // by then.
    m_commission = c;
    SendHonorCommissionRequest(uint32_t(m_record.id), c);
    // The limit is read once at sending, and Update measures the whole wait against this value.
    m_timeLimit = mercdlg::RequestTimeLimit();
    m_elapsed = 0.0f;
    m_waiting = true;
    return true;
}

// Takes back the request that was sent: the kept commission goes out again with the withdrawn
// state and the mercenary's guild. Meant to be called only while waiting, when m_commission holds
// a sent request.
void CUIHonorSoldierRequestDlg::WithdrawRequest() {
    MercenaryCommission c = m_commission;
    c.guildId = m_record.guildId;
    c.guildName = m_record.guildName;
    c.state = MercenaryCommission::kWithdrawn;
    SendHonorCommissionWithdraw(uint32_t(m_record.id), c);
    m_waiting = false;
}

bool CUIHonorSoldierRequestDlg::OnLButtonDown() {
    // An open drop list covers other controls, so it gets the press first; otherwise a control
    // beneath it could take the click. A closed box gets its press through the base class.
    for (int index : {int(kTargetBox), int(kCountBox)})
        if (CUIControlComboBox* box = Box(index); box && box->IsOpen() && box->OnLButtonDown()) return true;
    return CUIMercenaryDialog::OnLButtonDown();
}

bool CUIHonorSoldierRequestDlg::OnLButtonUp() {
    if (CUIControlComboBox* targets = Box(kTargetBox); targets && targets->IsOpen() && targets->OnLButtonUp()) {
        // Another target can have another number of charges, so the count box is rebuilt at once.
        // A choice in the count box needs no such step, as SendRequest reads it when sending.
        SelectTarget(targets->GetCurSel());
        return true;
    }
    if (CUIControlComboBox* counts = Box(kCountBox); counts && counts->IsOpen() && counts->OnLButtonUp()) return true;
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i == kSend) {
        honor::PlaySound("click.wav");
        // While a request is waiting for its answer, further clicks on send do nothing but play
        // the sound.
        if (!m_waiting) SendRequest();
    } else if (i == kCancel) {
        honor::PlaySound("click.wav");
        // Cancelling a running request tells the server first; without a wait the dialog just
        // closes.
        if (m_waiting) WithdrawRequest();
        mercdlg::Close(kWindowId);
    }
    return true;
}

bool CUIHonorSoldierRequestDlg::OnMouseMove() {
    const bool result = CUIMercenaryDialog::OnMouseMove();
    const CUIControlBase* reward = GetControl(kRewardEdit);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Only remembered here; Show uses it to decide on the colour and tip of the reward.
    m_hover = reward && reward->HitTest(x, y);
    return result;
}

// Runs the countdown of a sent request. When the limit is reached the dialog closes without
// sending a withdrawal; that happens only through the cancel button.
void CUIHonorSoldierRequestDlg::Update(float seconds) {
    if (!m_waiting) return;
    if (m_timeLimit >= 0.0f) {
        if (m_timeLimit <= m_elapsed) {
            m_waiting = false;
            honor::SetText(*this, kStateText, std::string());
            if (CUIMgr* ui = mercdlg::Ui()) ui->CloseWindowLater(kWindowId);
            return;
        }
        // The text is set before the time is added, so the first update shows the full limit. With
        // a limit of 30 and 12.4 seconds gone, 17.6 is cut to 17.
        honor::SetText(*this, kStateText, honor::Format(2006069, "%d", int(m_timeLimit - m_elapsed)));
    }
    m_elapsed += seconds;
}

void CUIHonorSoldierRequestDlg::Show() {
    CUIMercenaryDialog::Show();
    // The open drop lists lie over the other controls.
    for (int index : {int(kTargetBox), int(kCountBox)})
        if (CUIControlComboBox* box = Box(index); box && box->IsOpen()) box->Show();
    if (!m_hover) return;
    const std::string text = mercdlg::RewardDigits(RewardText());
    // The same 18 digit limit as in ParseAmount keeps strtoll in range. Other characters are not
    // refused here: "12a" is shown as 12, though SendRequest would reject it.
    if (text.empty() || text.size() > 18) return;
    const int64_t amount = std::strtoll(text.c_str(), nullptr, 10);
    auto* reward = dynamic_cast<CUIControlEditBox*>(GetControl(kRewardEdit));
    EditControlClass* input = reward ? reward->GetInput() : nullptr;
    if (amount < 0) {
        if (input) input->SetTextColor(255, 255, 255, 255);
        CMoneyExplain::HideAmountTip();
        return;
    }
    const uint32_t colour = CMoneyExplain::GetAmountColor(uint64_t(amount), 13);
    // The colour is split from its highest byte down: 0x11223344 is passed as 0x11, 0x22, 0x33,
    // 0x44.
    if (input) input->SetTextColor(uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
    if (reward && m_moneyTip) m_moneyTip->ShowAmountTip(reward->GetX(), reward->GetY(), uint64_t(amount), honor::Text(texts::kMoneyUnit));
}

void CUIHonorSoldierRequestDlg::Deactivate() {
    CUIBase::Deactivate();
    // The next opening starts with an empty reward, and neither the tip nor the hover state
    // outlives the window.
    SetRewardText("");
    CMoneyExplain::HideAmountTip();
    m_hover = false;
}

void CUIHonorSoldierRequestDlg::SetRect(int x, int y, int width, int height) {
    // The base call moves the boxes first; the loop then hands each box its new rectangle. In the
    // reverse order the lists would be set to the old place.
    CUIMercenaryDialog::SetRect(x, y, width, height);
    // The drop lists follow the dialog.
    for (int index : {int(kTargetBox), int(kCountBox)})
        if (CUIControlComboBox* box = Box(index)) box->SetRect(box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight());
}

// ---------------------------------------------------------------- revenge (500)

CUIHonorSoldierRevengeDlg::CUIHonorSoldierRevengeDlg(CUIMgr* manager)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_popup_memorandum.ui"), m_manager(manager),
      m_moneyTip(std::make_unique<CMoneyExplain>()) {}

CUIHonorSoldierRevengeDlg::~CUIHonorSoldierRevengeDlg() = default;

// Fills the dialog from a received offer and starts its countdown. The buffer must reach at least
// to byte 142, the last one read here.
void CUIHonorSoldierRevengeDlg::SetOffer(const uint8_t* offer) {
    m_commission = MercenaryCommission::Read(offer);
    // Low byte first: 0x34 followed by 0x12 gives 0x1234. This value and the next byte are not
    // interpreted, only sent back with the answer.
    m_echo16 = uint16_t(offer[140] | offer[141] << 8);
    m_echo8 = offer[142];
    honor::SetText(*this, kTarget, m_commission.targetName + "  (" + m_commission.guildName + ")");
    honor::SetText(*this, kCount, std::to_string(m_commission.count));
    std::string reward;
    FontClass::FormatNumber(reward, m_commission.reward);
    honor::SetText(*this, kReward, reward);
    honor::SetText(*this, kCountdown, std::string());
    honor::SetText(*this, kSpare, std::string());
    m_timeLimit = mercdlg::RequestTimeLimit();
    m_elapsed = 0.0f;
    m_waiting = true;
}

void CUIHonorSoldierRevengeDlg::Answer(int32_t state) {
    MercenaryCommission c = m_commission;
    c.state = state;
    // The answer goes out before the close, because Deactivate resets the commission and both
    // echoed values.
    SendHonorRevengeAnswer(c, m_echo16, m_echo8);
    mercdlg::Close(kWindowId);
}

bool CUIHonorSoldierRevengeDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i == kAccept || i == kRefuse) {
        honor::PlaySound("click.wav");
        // Either button answers and closes; clicks on other controls are taken without effect.
        Answer(i == kAccept ? MercenaryCommission::kAccepted : MercenaryCommission::kRefused);
    }
    return true;
}

bool CUIHonorSoldierRevengeDlg::OnMouseMove() {
    const bool result = CUIMercenaryDialog::OnMouseMove();
    const CUIControlBase* reward = GetControl(kReward);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_hover = reward && reward->HitTest(x, y);
    return result;
}

void CUIHonorSoldierRevengeDlg::Update(float seconds) {
    if (!m_waiting) return;
    // Running out of time closes the dialog without sending an answer. A limit of -1 is already
    // reached at 0 elapsed seconds, so the first update closes it.
    if (m_timeLimit <= m_elapsed) {
        m_waiting = false;
        if (CUIMgr* ui = mercdlg::Ui()) ui->CloseWindowLater(kWindowId);
        return;
    }
    honor::SetText(*this, kCountdown, honor::Format(2006069, "%d", int(m_timeLimit - m_elapsed)));
    m_elapsed += seconds;
}

void CUIHonorSoldierRevengeDlg::Show() {
    const int64_t amount = m_commission.reward;
    // The colour has to be set before the controls are drawn to count for this frame, while the
    // tip is placed after them.
    if (m_hover) {
        if (amount < 0) {
            honor::SetTextColour(*this, kReward, 0xFFFFFFFFu);
            CMoneyExplain::HideAmountTip();
        } else {
            honor::SetTextColour(*this, kReward, CMoneyExplain::GetAmountColor(uint64_t(amount), 13));
        }
    }
    CUIMercenaryDialog::Show();
    if (m_hover && amount >= 0 && m_moneyTip)
        if (const CUIControlBase* reward = GetControl(kReward))
            m_moneyTip->ShowAmountTip(reward->GetX(), reward->GetY(), uint64_t(amount), honor::Text(texts::kMoneyUnit));
}

void CUIHonorSoldierRevengeDlg::Deactivate() {
    CUIBase::Deactivate();
    // Relies on the text controls from kTarget to kSpare having consecutive indices; a control put
    // between them would be emptied too.
    for (int i = kTarget; i <= kSpare; ++i) honor::SetText(*this, i, std::string());
    m_commission = MercenaryCommission();
    m_commission.number = 0;
    m_echo16 = 0;
    m_echo8 = 0;
    // Stops the countdown, so Update does nothing until SetOffer brings the next offer.
    m_waiting = false;
    m_hover = false;
}

// ---------------------------------------------------------------- give-up (493)

CUIHonorSoldierGiveUpDlg::CUIHonorSoldierGiveUpDlg(CUIHonorWindow* owner)
    : CUIMercenaryDialog(kWindowId, "KillingList_merce_popup_Quest.ui"), m_owner(owner) {}

// A mode other than 0 gives up a commission, 0 the player's mercenary entry. OnLButtonUp makes the
// same test to pick the message, so texts and action have to stay in step.
void CUIHonorSoldierGiveUpDlg::Setup(int mode, int32_t id) {
    m_mode = mode;
    m_id = id;
    for (int i : {4, 5, 7, 8}) honor::SetText(*this, i, std::string());
    honor::SetText(*this, kQuestion, honor::Text(mode != 0 ? 2006090 : 2006091));
    honor::SetText(*this, kNote, honor::Text(mode != 0 ? 2006092 : 2006098));
}

bool CUIHonorSoldierGiveUpDlg::OnLButtonUp() {
    const int i = ClickedControl();
    if (i < 0) return false;
    if (i == kConfirm) {
        honor::PlaySound("click.wav");
        if (m_mode != 0) {
            honor::PlaySound("honor\\honor_relier_giveup.wav");
            // The state goes out before the dialog is closed, since Deactivate sets m_id to 0.
            SendHonorCommissionState(uint32_t(m_id), 6);
        } else {
            honor::PlaySound("honor\\honor_mercenary_destruction.wav");
            SendHonorSoldierState(uint32_t(m_id), 3);
        }
        // With an owner, closing is left to it; a dialog without one deactivates itself.
        if (m_owner) m_owner->CloseGiveUpDialog();
        else Deactivate();
    } else if (i == kCancel) {
        honor::PlaySound("click.wav");
        if (m_owner) m_owner->CloseGiveUpDialog();
        else Deactivate();
    }
    return true;
}

void CUIHonorSoldierGiveUpDlg::Deactivate() {
    CUIBase::Deactivate();
    m_id = 0;
}

void CUIHonorSoldierListDlg::OnModelChanged(int change) {
    const HonorSoldierBoard& board = GetHonorSoldierBoard();
    // A refusal only frees the way for the next request; rows and page number stay as they were.
    if (change == honorsoldier::kListRefused) ClearPending();
    if (change == honorsoldier::kListPage) SetPage(board.rows.data(), board.page, board.count, board.total);
}

void CUIHonorSoldierRevengeDlg::OnModelChanged(int change) {
    // SetOffer copies all it needs, so the kept bytes only have to last through this call.
    if (change == honorsoldier::kRevengeOffer) SetOffer(screens::KeptAnswer(kWindowId, change).data());
}
