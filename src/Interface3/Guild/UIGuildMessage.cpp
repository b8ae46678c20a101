/*
 * Runs the guild message pages, which let members read and edit notices, a bulletin, rank entries,
 * the guild rate and donations. The shared base page works through a form table that maps each
 * role to a control index, so pages with different layouts use the same code. A click passes
 * through IsControlAllowed, which compares the player's rights byte with the control, and on
 * release reaches the page's RunAction. Requests go out through the manager, which also holds what
 * the pages share: donation slots, the edited rate and the marks of requests still waiting for an
 * answer. Pages whose layout did not load as expected stay not ready, and their shared handlers do
 * nothing.
 */
#include "Interface3/Guild/UIGuildMessage.h"
#include "tables/TextIds.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/IconMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMsgManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/GuildRequests.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/NuvorID.h"
#include "Text/FontClass.h"
#include "app/state/ServerTime.h"
#include "platform/Clock.h"
#include "platform/EditWindow.h"
#include "item/NuvorItem.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "Network/NpcServiceRequests.h"

#include <cstdio>
#include <cstring>

namespace {

template <class Control>
Control* As(const CUIBase& page, int index) {
    // Gives null when the control is of another type, which lets callers skip a field instead of
    // failing on it.
    return dynamic_cast<Control*>(page.GetControl(index));
}

void SetTextBox(const CUIBase& page, int index, const std::string& text) {
    if (auto* box = As<CUIControlTextBox>(page, index)) box->SetText(text);
}

std::string MemberCountText() {
    char text[64];
    // Reads the guild data without a null test, so callers must have checked it first, as Update
    // does. The second number is the size of the member table: 12 members in a table of 50 give "
    // 12 / 50 ".
    std::snprintf(text, sizeof text, " %d / %d ", g_pGuildDataMgr->memberCount, int(g_pGuildDataMgr->memberInfos.size()));
    return text;
}

int ReservedInt(int group, int subkey) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    // -1 stands for definitions that are not available.
    return reserved ? reserved->GetInt(group, subkey) : -1;
}

}  // namespace

// ---------------------------------------------------------------- the shared form

CUIGuildMsgPage::CUIGuildMsgPage(int windowId, CUIGuildMsgManager* manager, const char* layout, int controlCount,
                                 const Form& form)
    : CUIBase(windowId), m_manager(manager), m_form(form) {
    LoadLayout(layout);
    // The handlers address controls by fixed index, so a layout with another number of controls
    // would send clicks to the wrong actions. Such a page cannot be opened and keeps m_ready
    // false.
    if (GetControlCount() != size_t(controlCount)) {
        SetOpenable(false);
        return;
    }
    m_ready = true;
}

// Called by the derived constructors once m_ready is set. It fills the class combo from the
// manager's names and gives the listed edits their text inputs, with the byte limit and digit
// restriction of each spec.
void CUIGuildMsgPage::InitForm(std::initializer_list<EditSpec> edits) {
    if (auto* combo = As<CUIControlComboBox>(*this, m_form.combo)) {
        if (CUIControlListBox* list = combo->GetListBox()) {
            // The list is sized for all class names before the first one is added.
            list->SetMaxItems(m_manager->GetClassNameCount());
            list->SetColumnWidth(0, list->GetWidth());
        }
        for (int i = 0; i < m_manager->GetClassNameCount(); ++i) combo->AddString(m_manager->GetClassName(i), 13);
        combo->SetCurSel(0);
    }
    for (const EditSpec& spec : edits) {
        auto* edit = As<CUIControlEditBox>(*this, spec.control);
        if (!edit) continue;
        // The digit style is added to the existing style bits before CreateInput, so the input is
        // made with the style already on the control.
        if (spec.digitsOnly) edit->SetEditStyle(edit->GetEditStyle() | plat::ES_NUMBER);
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), spec.maxBytes);
        edit->SetText("");
    }
    UpdateChildPositions();
}

std::string CUIGuildMsgPage::GetEditText(int control) const {
    auto* edit = As<CUIControlEditBox>(*this, control);
    // A missing edit and an edit without an input both read as an empty string, which callers
    // treat like an empty field.
    if (!edit || !edit->GetInput()) return std::string();
    char text[1024] = {};
    edit->GetText(text);
    return text;
}

void CUIGuildMsgPage::SetEditText(int control, const std::string& text) {
    if (auto* edit = As<CUIControlEditBox>(*this, control)) edit->SetText(text.c_str());
}

void CUIGuildMsgPage::ShowRate(int32_t rate) {
    if (auto* box = As<CUIControlTextBox>(*this, m_form.rate)) {
        box->SetText(std::to_string(rate));
        box->SetAlignment(4);
    }
}

void CUIGuildMsgPage::ShowRankEntries() { m_manager->FillRankEntries(As<CUIControlListBox>(*this, m_form.rankList)); }

void CUIGuildMsgPage::ShowDonationLog() { m_manager->FillDonationLog(As<CUIControlListBox>(*this, m_form.logList)); }

// Carries the typed and selected state over from another page. Fields are paired by role, because
// the same field can have a different index in the two layouts. Copying stops at the first pair
// that lacks a control on either side; what was copied before that stays.
void CUIGuildMsgPage::CopyFormFrom(const CUIGuildMsgPage& other) {
    const Form& a = other.m_form;
    const Form& b = m_form;
    for (auto [from, to] : {std::pair{a.name, b.name}, {a.level, b.level}, {a.text, b.text}}) {
        if (!As<CUIControlEditBox>(other, from) || !As<CUIControlEditBox>(*this, to)) return;
        SetEditText(to, other.GetEditText(from));
    }
    auto* comboFrom = As<CUIControlComboBox>(other, a.combo);
    auto* comboTo = As<CUIControlComboBox>(*this, b.combo);
    if (!comboFrom || !comboTo) return;
    comboTo->SetCurSel(comboFrom->GetCurSel());
    for (auto [from, to] : {std::pair{a.rankList, b.rankList}, {a.logList, b.logList}}) {
        auto* listFrom = As<CUIControlListBox>(other, from);
        auto* listTo = As<CUIControlListBox>(*this, to);
        if (!listFrom || !listTo) return;
        listTo->SetCurSel(listFrom->GetCurSel());
        listTo->SetScrollPos(listFrom->GetScrollPos());
        // The bulletin is copied during the rank list's round, so it comes after that list and
        // before the donation log.
        if (from == a.rankList) {
            if (!As<CUIControlEditBox>(other, a.bulletin) || !As<CUIControlEditBox>(*this, b.bulletin)) return;
            SetEditText(b.bulletin, other.GetEditText(a.bulletin));
        }
    }
    auto* rateFrom = As<CUIControlTextBox>(other, a.rate);
    if (!rateFrom || !As<CUIControlTextBox>(*this, b.rate)) return;
    // The rate is taken from the other page's displayed text, not from the manager; text without a
    // leading number gives 0.
    ShowRate(std::atoi(rateFrom->GetText().c_str()));
}

bool CUIGuildMsgPage::DenyWithText(bool hit, int mode, bool allowed) const {
    // Passes the permission through unchanged and adds the "no right" message on mode 2, the
    // release. Presses (1) and double clicks (0) are refused silently, so one click gives one
    // message.
    if (!allowed && hit && mode == 2) m_manager->PostMessage(CUIGuildMsgManager::kNoRightText);
    return allowed;
}

bool CUIGuildMsgPage::OnLButtonDown() {
    if (!m_ready) return false;
    if (auto* combo = As<CUIControlComboBox>(*this, m_form.combo); combo && combo->IsMouseOver()) {
        // Without full rights a press on the combo ends here, before the loop below could offer it
        // to the combo as an ordinary control.
        if (CUIGuildMsgManager::AuthorityByte() != 0xFF) return false;
        if (combo->OnLButtonDown()) return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // The permission test comes first, so a refused control never sees the press and the scan
        // moves on to the next one.
        if (!IsControlAllowed(i, GetControl(i)->IsMouseOver(), 1) || !GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps the distance from the window's corner to the cursor: a press at x = 130 on a
            // window at x = 100 stores 30. OnMouseMove needs it to drag the page without a jump.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUIGuildMsgPage::OnLButtonDblClk() {
    if (!m_ready) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!IsControlAllowed(i, GetControl(i)->IsMouseOver(), 0) || !GetControl(i)->OnLButtonDblClk()) continue;
        // A double click on a slot button empties that slot; the slot number is the control index
        // minus the first slot's index. While a donation waits for its answer the slots stay as
        // they are, but the click still counts as taken.
        if (IsSlotButton(i) && !m_manager->IsPending(CUIGuildMsgManager::kDonation))
            m_manager->ReleaseSlot(i - m_form.firstSlot);
        return true;
    }
    return false;
}

bool CUIGuildMsgPage::OnLButtonUp() {
    if (!m_ready) return false;
    // An open combo gets the release before the other controls, so picking a class does not also
    // trigger a button beneath its list.
    if (auto* combo = As<CUIControlComboBox>(*this, m_form.combo); combo && combo->IsOpen() && combo->OnLButtonUp())
        return true;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        // Dropping an item depends on the cursor being over the slot, not on the button taking the
        // release. It therefore runs before the permission test and the button's own handler, and
        // the scan goes on afterwards.
        if (IsSlotButton(i) && control->IsMouseOver()) m_manager->PutDonationItem(i - m_form.firstSlot);
        if (!IsControlAllowed(i, control->IsMouseOver(), 2) || !control->OnLButtonUp()) continue;
        RunAction(i);
        return true;
    }
    return false;
}

bool CUIGuildMsgPage::OnMouseMove() {
    if (!m_ready) return false;
    // While the combo is open it takes the mouse moves, so the page cannot be dragged and its
    // other controls are not told of them.
    if (auto* combo = As<CUIControlComboBox>(*this, m_form.combo); combo && combo->IsOpen()) {
        combo->OnMouseMove();
        return true;
    }
    return DragGroupByTitle(m_dragX, m_dragY, m_manager->GetOwner());
}

void CUIGuildMsgPage::Update(float) {
    if (!m_ready || !g_pGuildDataMgr) return;
    SetTextBox(*this, 2, g_pGuildDataMgr->GetGuildName());
    SetTextBox(*this, m_form.memberCount, MemberCountText());
    SetTextBox(*this, m_form.guildRate, std::to_string(g_pGuildDataMgr->gradeSetting));
}

void CUIGuildMsgPage::ShowDonationSlots() {
    for (int slot = 0; slot < CUIGuildMsgManager::kSlotCount; ++slot) {
        // An empty slot gives no item and is skipped. Items are drawn at their buttons' current
        // coordinates, so they follow the page when it moves.
        const NuvorItem* item = m_manager->GetSlotItem(slot);
        const CUIControlBase* button = GetControl(m_form.firstSlot + slot);
        if (item && button) m_manager->DrawDonationItem(item, button->GetX(), button->GetY());
    }
}

void CUIGuildMsgPage::ClosePage() {
    hud::PlayUiSound("click.wav");
    // Closes the whole guild window, not just this page.
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(CGuildWindowMgr3::kWindowId);
}

// Sends the edited bulletin and returns true when the request went out. Rights, a request still
// waiting and an empty text are tested in that order, each with its own message; a text equal to
// the current bulletin returns false silently, without a request.
bool CUIGuildMsgPage::SendBulletin() {
    if (CUIGuildMsgManager::AuthorityByte() != 0xFF) return m_manager->PostMessage(CUIGuildMsgManager::kNoRightText), false;
    if (m_manager->IsPending(CUIGuildMsgManager::kBulletin))
        return m_manager->ShowNotice(CUIGuildMsgManager::kStillPending), false;
    std::string text = GetEditText(m_form.bulletin);
    if (text.empty()) return m_manager->ShowNotice(CUIGuildMsgManager::kEmpty), false;
    if (g_pGuildDataMgr && text == g_pGuildDataMgr->guildMessage2) return false;
    // On a refused text the edit receives the string as CheckWords left it, so the player goes on
    // from that version.
    if (!m_manager->CheckWords(text)) return SetEditText(m_form.bulletin, text), false;
    // The request function runs while the arguments are evaluated, so it has already been called
    // when SendPending gets its result. This is why IsPending must be tested further up. The
    // manager's copy of the text changes after success.
    if (!m_manager->SendPending(CUIGuildMsgManager::kBulletin, SendGuildBulletin(text))) return false;
    m_manager->SetBulletinText(text);
    return true;
}

bool CUIGuildMsgPage::AddRankEntry() {
    std::string name = GetEditText(m_form.name), text = GetEditText(m_form.text);
    const std::string level = GetEditText(m_form.level);
    auto* combo = As<CUIControlComboBox>(*this, m_form.combo);
    const int classIndex = combo ? combo->GetCurSel() : -1;
    // Name and text are both checked before the function gives up, so both edits can be corrected
    // in one pass. The checks on level and class follow, and a missing combo is passed on as class
    // index -1.
    const bool nameOk = m_manager->CheckEntryName(name);
    if (!nameOk) SetEditText(m_form.name, name);
    const bool textOk = m_manager->CheckWords(text);
    if (!textOk) SetEditText(m_form.text, text);
    if (!m_manager->CheckEntryLevel(level) || !m_manager->CheckClassIndex(classIndex) || !nameOk || !textOk) return false;
    GuildRankEntry entry;
    entry.name = name;
    entry.text = text;
    entry.level = std::atoi(level.c_str());
    entry.classIndex = classIndex;
    if (!m_manager->SendAddRankEntry(entry)) return false;
    // The fields are cleared after the request was sent; a failed one leaves the player's input in
    // place for another try.
    for (int edit : {m_form.name, m_form.text, m_form.level}) SetEditText(edit, "");
    if (combo) combo->SetCurSel(m_form.closeRows);
    return true;
}

bool CUIGuildMsgPage::DeleteRankEntry() {
    auto* list = As<CUIControlListBox>(*this, m_form.rankList);
    // The selected row is used directly as the manager's entry index, so the rows of the list must
    // keep the order of the entries. A null entry ends the function without a request.
    const GuildRankEntry* entry = list ? m_manager->GetRankEntry(list->GetCurSel()) : nullptr;
    if (!entry || !m_manager->SendDeleteRankEntry(*entry)) return false;
    for (int edit : {m_form.name, m_form.text, m_form.level}) SetEditText(edit, "");
    if (auto* combo = As<CUIControlComboBox>(*this, m_form.combo)) combo->SetCurSel(11);
    return true;
}

// Copies the selected entry into the edit fields and the combo. Nothing is sent and the entry
// itself stays unchanged.
void CUIGuildMsgPage::LoadRankEntry() {
    auto* list = As<CUIControlListBox>(*this, m_form.rankList);
    const GuildRankEntry* entry = list ? m_manager->GetRankEntry(list->GetCurSel()) : nullptr;
    if (!entry) return;
    SetEditText(m_form.name, entry->name);
    SetEditText(m_form.level, std::to_string(entry->level));
    SetEditText(m_form.text, entry->text);
    if (auto* combo = As<CUIControlComboBox>(*this, m_form.combo)) combo->SetCurSel(entry->classIndex);
}

void CUIGuildMsgPage::StepRate(int step) {
    const int32_t rate = m_manager->GetEditedRate();
    // Just the sign of step counts, so the rate moves by one at a time. With an upper bound of 10,
    // a rate of 9 becomes 10 and stays there. The change is made to the manager's edited rate;
    // sending it is a separate action.
    if (step > 0 && rate < ReservedInt(2, 5)) m_manager->SetEditedRate(rate + 1);
    else if (step < 0 && rate > ReservedInt(2, 4)) m_manager->SetEditedRate(rate - 1);
}

// ---------------------------------------------------------------- pages 292 and 467

CUIGuildMessage::CUIGuildMessage(int windowId, CUIGuildMsgManager* manager, const char* layout)
    : CUIGuildMsgPage(windowId, manager, layout, kControlCount, kForm) {
    // InitForm relies on the checked control indexes, so it is skipped when the layout was
    // rejected.
    if (!m_ready) return;
    InitForm({{kNotice, 100, false}, {34, 100, false}, {38, 100, false}, {36, 20, false}, {37, 3, true}});
}

// Sorts the controls into three groups. The action buttons that need full rights (0xFF) explain a
// refusal through DenyWithText, while the notice controls (bit 0x02) and the full-rights edit
// controls just stay dead. Controls not listed are open to everyone.
bool CUIGuildMessage::IsControlAllowed(int control, bool hit, int mode) {
    const uint8_t rights = CUIGuildMsgManager::AuthorityByte();
    switch (control) {
        case 9: case 14: case 15: case 28: case 29: case 30: case 31: case 32: return DenyWithText(hit, mode, rights == 0xFF);
        case 12: case 13: case kNotice: return (rights & 0x02) != 0;
        case 16: case 34: case 36: case 37: case 38: return rights == 0xFF;
        default: return true;
    }
}

bool CUIGuildMessage::OnMouseWheel(int delta) {
    // The first control that takes the wheel ends the scan, so one turn never scrolls two lists.
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseWheel(delta)) return true;
    return false;
}

void CUIGuildMessage::RunAction(int control) {
    CGuildWindowMgr3* group = m_manager->GetOwner();
    switch (control) {
        case 1: return ClosePage();
        case 3: case 4: case 5: {
            static constexpr int kPages[] = {288, 294, 295};
            hud::PlayUiSound("click.wav");
            // Control 3 opens page 288, control 4 page 294 and control 5 page 295.
            if (group) group->ShowPage(kPages[control - 3]);
            return;
        }
        case 6: m_manager->SendDonation(); return;
        case 7: hud::PlayUiSound("click.wav"); return m_manager->ShowPage(CUIGuildRankMessage::kWindowId);
        case 8: m_manager->RequestDonationLog(); return;
        case 9: m_manager->SendClearDonationLog(); return;
        case 11: return LoadRankEntry();
        case kSendNotice: SendNotice(); return;
        case kLoadNotice: return LoadNotice();
        case 14: AddRankEntry(); return;
        case 15: DeleteRankEntry(); return;
        case 28: SendBulletin(); return;
        case 29: m_manager->SendBulletinClear(); return;
        case 30: m_manager->SendGuildRate(); return;
        case 31: return StepRate(+1);
        case 32: return StepRate(-1);
        case kClearNotice: return SetEditText(kNotice, "");
        // Both pages of this class share the button, and m_id tells which one is showing and so
        // which one to switch to.
        case kSwitch: return m_manager->ShowPageAlt(m_id == CUIGuildMessage2::kWindowId ? 0 : 1);
        default: return;
    }
}

void CUIGuildMessage::Update(float seconds) {
    CUIGuildMsgPage::Update(seconds);
    if (!m_ready || !g_pGuildDataMgr) return;
    // Waits for the ally's record without sending anything itself. Once the record is there,
    // RefreshAllyInfo fills the boxes and sets m_allyLoaded, which ends this check unless texts
    // are still missing.
    if (!m_allyLoaded && g_pGuildDataMgr->FindGuild(g_pGuildDataMgr->allyGuildId)) RefreshAllyInfo();
}

void CUIGuildMessage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (i != kForm.combo) DrawControl(GetControl(i));
    if (NuvorMultiRender::GetInstance()) ShowDonationSlots();
    // The combo is left out of the loop and drawn last, so its open list covers the donation items
    // and the other controls.
    DrawControl(GetControl(kForm.combo));
}

void CUIGuildMessage::Activate() {
    CUIBase::Activate();
    m_allyAsked = false;  // one request per showing, whatever the last one did
    RefreshAllyInfo();
}

// Follows the same steps as SendBulletin, but for the notice: bit 0x02 is enough as a right, and
// the text is compared with the guild's other message field.
bool CUIGuildMessage::SendNotice() {
    if ((CUIGuildMsgManager::AuthorityByte() & 0x02) == 0)
        return m_manager->PostMessage(CUIGuildMsgManager::kNoRightText), false;
    if (m_manager->IsPending(CUIGuildMsgManager::kNotice))
        return m_manager->ShowNotice(CUIGuildMsgManager::kStillPending), false;
    std::string text = GetEditText(kNotice);
    if (text.empty()) return m_manager->ShowNotice(CUIGuildMsgManager::kEmpty), false;
    if (g_pGuildDataMgr && text == g_pGuildDataMgr->guildMessage) return false;
    if (!m_manager->CheckWords(text)) return SetEditText(kNotice, text), false;
    if (!m_manager->SendPending(CUIGuildMsgManager::kNotice, SendGuildMessageNotice(text))) return false;
    m_manager->SetNoticeText(text);
    return true;
}

void CUIGuildMessage::LoadNotice() {
    if ((CUIGuildMsgManager::AuthorityByte() & 0x02) == 0) return m_manager->PostMessage(CUIGuildMsgManager::kNoRightText);
    SetEditText(kNotice, "");
    // The guild's current notice goes through the manager's copy into the edit, replacing whatever
    // was typed there. Without guild data the edit ends up empty.
    m_manager->SetNoticeText(g_pGuildDataMgr ? g_pGuildDataMgr->guildMessage : std::string());
    SetEditText(kNotice, m_manager->GetNoticeText());
}

void CUIGuildMessage::RefreshAllyInfo() {
    GuildDataManager* guild = g_pGuildDataMgr;
    if (!m_ready || !guild) return;
    std::string relations;
    const uint16_t flags = guild->guildFlags;
    if (flags == 0) relations = hud::GameText(90002);
    else {
        // The flags can combine: 0x05 gives text 70275, a space and text 70277. With no flag set,
        // text 90002 stands alone.
        if (flags & 0x01) relations += std::string(hud::GameText(70275)) + " ";
        if (flags & 0x02) relations += std::string(hud::GameText(70276)) + " ";
        if (flags & 0x04) relations += hud::GameText(70277);
    }
    SetTextBox(*this, kRelations, relations);
    std::string name = "-", number = "0", second = "-";
    if (guild->allyGuildId == 0) {
        // No ally counts as loaded, so Update stops looking for a record and the placeholders stay
        // in the boxes.
        m_allyLoaded = true;
    } else if (const GuildRecord* ally = guild->FindGuild(guild->allyGuildId)) {
        m_allyLoaded = true;
        name = ally->name;
        char text[128];
        std::snprintf(text, sizeof text, "%d%s", ally->listNumber, hud::GameText(6303));
        number = text;
        second = ally->masterName;
        // Must come after m_allyLoaded was set to true: a successful or postponed request sets it
        // back to false, which makes Update try again until the name and master are filled in.
        if (name.empty() || second.empty()) RequestAllyInfo();
    } else {
        RequestAllyInfo();
    }
    SetTextBox(*this, kAllyName, name);
    SetTextBox(*this, kAllyNumber, number);
    SetTextBox(*this, kAllySecond, second);
}

bool CUIGuildMessage::RequestAllyInfo() {
    const int32_t ally = g_pGuildDataMgr ? g_pGuildDataMgr->allyGuildId : 0;
    if (ally == 0) return false;
    // A record still without its texts is asked for again at most once a second, never every frame.
    const uint32_t now = plat::TickCount();
    // The unsigned difference stays right when the tick counter wraps: asked at 4294967196 and now
    // at 100 gives 200 ms, still within the second. Clearing m_allyLoaded keeps Update coming back
    // after the pause.
    if (m_allyAsked && now - m_allyAskedTick < 1000u) {
        m_allyLoaded = false;
        return false;
    }
    // A non-zero result means the request failed. The time stamp is then left alone, so the next
    // call is not held back by the one-second limit.
    if (SendGuildSummaryRequest(uint32_t(ally)) != 0) return false;
    m_allyAsked = true;
    m_allyAskedTick = now;
    m_allyLoaded = false;
    return true;
}

// Calls the base window's Activate directly and repeats the ally refresh of the parent page, with
// the compensation request sent before it on each showing.
void CUIGuildMessage2::Activate() {
    CUIBase::Activate();
    SendGuildCompensationRequest(1);
    m_allyAsked = false;
    RefreshAllyInfo();
}

void CUIGuildMessage2::ShowAttackRoad(int kind, int64_t time) {
    if (kind >= 1 && kind <= 3) {
        // Kinds 1 to 3 select texts 700515 to 700517. The two boxes are the ones RefreshAllyInfo
        // fills with the ally's name and number, so whichever runs later decides what they show.
        SetTextBox(*this, kAllyName, hud::GameText(700514 + kind));
        int year = 0, month = 0, day = 0, hour = 0;
        CServerTime::GetDateTimeParts(time, &year, &month, &day, &hour, nullptr);
        // The buffer starts empty, so the box is cleared when no text manager exists.
        char date[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance())
            texts->FormatText(700529, date, sizeof date, "%d,%d,%d,%d,%s ", year, month, day, hour, hud::GameText(600029));
        SetTextBox(*this, kAllyNumber, date);
        return;
    }
    SetTextBox(*this, kAllyName, hud::GameText(700528));
    SetTextBox(*this, kAllyNumber, hud::GameText(700528));
}

// ---------------------------------------------------------------- page 293

CUIGuildRankMessage::CUIGuildRankMessage(CUIGuildMsgManager* manager)
    : CUIGuildMsgPage(kWindowId, manager, "Guild_2_2.ui", kControlCount, kForm) {
    if (!m_ready) return;
    // The two number edits accept two digits each, so their values stay within 0 to 99.
    InitForm({{33, 100, false}, {kBroadcastText, 100, false}, {40, 100, false}, {38, 20, false}, {39, 3, true},
              {kNumber1, 2, true}, {kNumber2, 2, true}});
}

// Bit 0x80 governs the broadcast controls, which are refused silently. The other listed controls
// need full rights: the buttons explain a refusal, the edit controls do not.
bool CUIGuildRankMessage::IsControlAllowed(int control, bool hit, int mode) {
    const uint8_t rights = CUIGuildMsgManager::AuthorityByte();
    switch (control) {
        case kSendBroadcast: case kBroadcastText: case kNumber1: case kNumber2: return (rights & 0x80) != 0;
        case 10: case 13: case 14: case 27: case 28: case 29: case 30: case 31: return DenyWithText(hit, mode, rights == 0xFF);
        case 15: case 33: case 38: case 39: case 40: return rights == 0xFF;
        default: return true;
    }
}

void CUIGuildRankMessage::RunAction(int control) {
    CGuildWindowMgr3* group = m_manager->GetOwner();
    switch (control) {
        case 1: return ClosePage();
        case 3: case 4: case 5: {
            static constexpr int kPages[] = {288, 294, 295};
            hud::PlayUiSound("click.wav");
            if (group) group->ShowPage(kPages[control - 3]);
            return;
        }
        case 6: m_manager->SendDonation(); return;
        case 7: hud::PlayUiSound("click.wav"); return m_manager->ShowPage(CUIGuildMessage::kWindowId);
        case kSendBroadcast: SendBroadcast(); return;
        case 9: m_manager->RequestDonationLog(); return;
        case 10: m_manager->SendClearDonationLog(); return;
        case 12: return LoadRankEntry();
        case 13: AddRankEntry(); return;
        case 14: DeleteRankEntry(); return;
        case 27: SendBulletin(); return;
        case 28: m_manager->SendBulletinClear(); return;
        case 29: m_manager->SendGuildRate(); return;
        case 30: return StepRate(+1);
        case 31: return StepRate(-1);
        default: return;
    }
}

void CUIGuildRankMessage::SetBroadcastWait() {
    m_wait = CUIGuildMsgManager::kBroadcastWaitMs;
    m_waitStart = plat::TickCount();
}

// Works out the rest from the start tick instead of subtracting per frame, so uneven frame times
// add no error. If the full wait were 60000 ms, 45000 ms elapsed would leave 15000.
void CUIGuildRankMessage::UpdateWait() {
    // Once the wait has run out it must not be computed again: after the tick counter wraps, the
    // elapsed time would look short and the wait would return.
    if (m_wait == 0) return;
    const uint32_t elapsed = plat::TickCount() - m_waitStart;
    m_wait = elapsed >= uint32_t(CUIGuildMsgManager::kBroadcastWaitMs) ? 0 : CUIGuildMsgManager::kBroadcastWaitMs - elapsed;
}

void CUIGuildRankMessage::Update(float seconds) {
    // Runs before the shared update, which returns early without guild data, so the countdown goes
    // on in that case too.
    UpdateWait();
    CUIGuildMsgPage::Update(seconds);
}

void CUIGuildRankMessage::DrawDonationSlots() {
    // The items come first, so that the mark lies on top of those whose attribute 0 is 162.
    ShowDonationSlots();
    for (int slot = 0; slot < CUIGuildMsgManager::kSlotCount; ++slot) {
        const NuvorItem* item = m_manager->GetSlotItem(slot);
        const CUIControlBase* button = GetControl(m_form.firstSlot + slot);
        if (!item || !button || item->GetAttribute(0) != 162) continue;
        CIconMgr* icons = CIconMgr::GetInstance();
        NuvorMultiRender* render = NuvorMultiRender::GetInstance();
        if (gfx::Texture* mark = icons ? CUITextureMgr::TextureOfHandle(icons->GetOverlayImage(0)) : nullptr; mark && render)
            render->DrawTexture(mark, float(button->GetX()), float(button->GetY()), 2);
    }
}

void CUIGuildRankMessage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    DrawDonationSlots();
    // Already drawn in the loop above; the second drawing puts the combo over the donation items.
    DrawControl(GetControl(kForm.combo));
    const uint32_t seconds = m_wait / 1000;
    char text[64];
    // 3725000 ms left are 3725 seconds and read "01 : 02 : 05". Hours wrap at 24, and less than a
    // second left already reads as zero.
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", int(seconds / 3600 % 24), int(seconds / 60 % 60), int(seconds % 60));
    SetTextBox(*this, kWaitText, text);
}

// Sends a broadcast text with two numbers. The wait is read here but not started; that is left to
// SetBroadcastWait.
bool CUIGuildRankMessage::SendBroadcast() {
    if ((CUIGuildMsgManager::AuthorityByte() & 0x80) == 0)
        return m_manager->PostMessage(CUIGuildMsgManager::kNoRightText), false;
    if (m_manager->IsPending(CUIGuildMsgManager::kBroadcast))
        return m_manager->ShowNotice(CUIGuildMsgManager::kStillPending), false;
    // Brings the wait up to date, so the decision does not rest on the value of the last frame.
    // Even a remainder below one second refuses the broadcast and reports the time left in the
    // chat.
    UpdateWait();
    if (m_wait != 0) {
        const uint32_t seconds = m_wait / 1000;
        char text[512];
        std::snprintf(text, sizeof text, "%02d%s %02d%s %02d%s %s", int(seconds / 3600 % 24), hud::GameText(111003),
                      int(seconds / 60 % 60), hud::GameText(111004), int(seconds % 60), hud::GameText(texts::kSecondsShort),
                      hud::GameText(7757));
        hud::ChatLine(text, 6);
        return false;
    }
    std::string text = GetEditText(kBroadcastText);
    if (text.empty()) return m_manager->ShowNotice(CUIGuildMsgManager::kEmpty), false;
    if (!m_manager->CheckWords(text)) return SetEditText(kBroadcastText, text), false;
    const std::string first = GetEditText(kNumber1), second = GetEditText(kNumber2);
    if (!m_manager->CheckBroadcastNumber(first) || !m_manager->CheckBroadcastNumber(second)) return false;
    // The cast to a byte loses nothing, because two digits give at most 99.
    const uint8_t firstNumber = uint8_t(std::atoi(first.c_str())), secondNumber = uint8_t(std::atoi(second.c_str()));
    if (!m_manager->SendPending(CUIGuildMsgManager::kBroadcast, SendGuildBroadcast(text, firstNumber, secondNumber)))
        return false;
    // After a successful send the three fields are emptied and their inputs ended; a failed send
    // keeps the text for another try.
    for (int edit : {int(kBroadcastText), int(kNumber1), int(kNumber2)}) {
        SetEditText(edit, "");
        if (auto* box = As<CUIControlEditBox>(*this, edit); box && box->GetInput()) box->GetInput()->EndInput();
    }
    return true;
}
