/*
 * Holds the notice, bulletin, rate, rank entries, donation log and donation slots behind the guild
 * message pages, sends requests and applies their answers. Input, Update and Show go to m_current
 * alone, while data is pushed to all pages through the OnPages methods, so a hidden page stays
 * current. A request that went out sets its bit in m_pending, and the matching answer handler
 * clears it; in between, a second request of that kind is refused. Answers enter through
 * OnModelChanged, which checks their length before passing them on. Items in m_slots are marked
 * inUse when put in and unmarked when released or donated.
 */
#include "Interface3/Guild/UIGuildMsgManager.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlListBox.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMessage.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/GuildRequests.h"
#include "Network/MessageBody.h"
#include "Network/NuvorID.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Reads a little-endian value byte by byte, so it works at odd offsets such as 33 in the donation
// log record. The casts come before the shifts because a plain byte would be promoted to int,
// where a shift by 24 can reach the sign bit.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A fixed-width text field: read within the field, up to its first NUL.
std::string Field(const uint8_t* p, size_t size) {
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, size));
}

std::string Text(int number) { return hud::GameText(number); }

// The explicit empty check is needed because all_of is true for an empty range. Signs and spaces
// fail here too, although atoi would take them.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of at most 9 digits in [low, high]; anything else fails.
bool DigitsInRange(const std::string& text, int low, int high) {
    // The cap of 9 digits keeps atoi within int: 999999999 fits, while a ten-digit 9999999999
    // would overflow. Leading zeros count as digits, so "007" passes as 7.
    if (!AllDigits(text) || text.size() > 9) return false;
    const int value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

}  // namespace

// Record layout as read here: bytes 0-3 are skipped, the name is at 4-24, the level at 25, the
// class index at 26-29 and the text at 30-130. The caller must supply at least 131 bytes, since no
// length is checked here.
GuildRankEntry GuildRankEntry::Parse(const uint8_t* r) {
    GuildRankEntry entry;
    entry.name = Field(r + 4, 21);
    entry.level = r[25];
    entry.classIndex = int32_t(U32(r + 26));
    entry.text = Field(r + 30, 101);
    return entry;
}

// Bytes 0-11 and byte 37 are skipped; the donor is at 12-32, the item type at 33-36 and the time
// at 38-41, so at least 42 bytes must be readable. The time is a signed 32-bit value on the wire.
GuildDonationLogEntry GuildDonationLogEntry::Parse(const uint8_t* r) {
    GuildDonationLogEntry entry;
    entry.donor = Field(r + 12, 21);
    entry.itemType = U32(r + 33);
    entry.time = int32_t(U32(r + 38));
    return entry;
}

// ---------------------------------------------------------------- construction and pages

CUIGuildMsgManager::CUIGuildMsgManager(CGuildWindowMgr3* owner) : CUIBase(kWindowId), m_owner(owner) {
    // The names are loaded before the pages are made, because the pages fill their class combo box
    // from them.
    for (int number : kClassNameTexts) m_classNames.push_back(Text(number));
    m_page292 = new CUIGuildMessage(this);
    m_page293 = new CUIGuildRankMessage(this);
    m_page467 = new CUIGuildMessage2(this);
    m_current = m_page292;
    Reset();
}

// The manager owns the three pages and deletes them. The items in the slots are not its own, so
// they are merely unlocked.
CUIGuildMsgManager::~CUIGuildMsgManager() {
    delete m_page292;
    delete m_page293;
    delete m_page467;
    ReleaseAllSlots();
}

// Lists the pages that exist, shown or not. The OnPages methods rely on the null test here and
// call through the pointers without one of their own.
std::vector<CUIGuildMsgPage*> CUIGuildMsgManager::Pages() const {
    std::vector<CUIGuildMsgPage*> pages;
    for (CUIGuildMsgPage* page : {m_page292, m_page467, m_page293})
        if (page) pages.push_back(page);
    return pages;
}

CUIGuildMsgPage* CUIGuildMsgManager::GetPage(int pageId) const {
    switch (pageId) {
        case CUIGuildMessage::kWindowId: return m_page292;
        case CUIGuildMessage2::kWindowId: return m_page467;
        case CUIGuildRankMessage::kWindowId: return m_page293;
        default: return nullptr;
    }
}

void CUIGuildMsgManager::Reset() {
    m_rankEntries.clear();
    m_log.clear();
    m_slots.fill(nullptr);  // the items' marks stay as they are
    // Makes the next Activate load the data again through Refresh.
    m_loaded = 0;
    m_editedRate = 0;
    m_notice.clear();
    m_bulletin.clear();
    m_pending = 0;
}

// The form is copied before m_current changes, so half-typed text and selections follow the player
// to the new page. A null target leaves no current page, and the window then forwards nothing.
void CUIGuildMsgManager::SwitchTo(CUIGuildMsgPage* from, CUIGuildMsgPage* to) {
    if (to && from) to->CopyFormFrom(*from);
    m_current = to;
}

// Switches between 292 and 293. The form comes from the fixed partner page, not from m_current.
// Any other id, 467 included, ends with no current page; 467 is reached through ShowPageAlt.
void CUIGuildMsgManager::ShowPage(int pageId) {
    if (m_current) m_current->Deactivate();
    if (pageId == CUIGuildMessage::kWindowId) SwitchTo(m_page293, m_page292);
    else if (pageId == CUIGuildRankMessage::kWindowId) SwitchTo(m_page292, m_page293);
    else m_current = nullptr;
    if (m_current) m_current->Activate();
}

// Switches between 292 (which 0) and 467 (which 1); other values leave no current page.
void CUIGuildMsgManager::ShowPageAlt(int which) {
    if (m_current) m_current->Deactivate();
    if (!m_page467) m_current = nullptr;
    else if (which == 0) SwitchTo(m_page467, m_page292);
    else if (which == 1) SwitchTo(m_page292, m_page467);
    else m_current = nullptr;
    if (m_current) m_current->Activate();
}

void CUIGuildMsgManager::ShowRateOnPages() const {
    for (CUIGuildMsgPage* page : Pages()) page->ShowRate(m_editedRate);
}
void CUIGuildMsgManager::ShowNoticeOnPages() const {
    for (CUIGuildMsgPage* page : Pages()) page->SetNoticeText(m_notice);
}
void CUIGuildMsgManager::ShowBulletinOnPages() const {
    for (CUIGuildMsgPage* page : Pages()) page->SetBulletinText(m_bulletin);
}
void CUIGuildMsgManager::ShowRankEntriesOnPages() const {
    for (CUIGuildMsgPage* page : Pages()) page->ShowRankEntries();
}
void CUIGuildMsgManager::ShowDonationLogOnPages() const {
    for (CUIGuildMsgPage* page : Pages()) page->ShowDonationLog();
}

// Takes over the stored guild values and writes them into the pages, which replaces an edited rate
// and typed bulletin or notice text that has not been sent.
void CUIGuildMsgManager::OnGuildDataChanged() {
    GuildDataManager* guild = g_pGuildDataMgr;
    if (!guild) return;
    m_editedRate = guild->gradeSetting;
    m_bulletin = guild->guildMessage2;
    m_notice = guild->guildMessage;
    ShowRateOnPages();
    ShowBulletinOnPages();
    ShowNoticeOnPages();
}

// The rate and texts appear at once from the local guild data. The two lists are requested and
// show up later, in OnRankEntries and OnDonationLog.
void CUIGuildMsgManager::Refresh() {
    if (!g_pGuildDataMgr) return;
    OnGuildDataChanged();
    RequestRankEntries();
    RequestDonationLog();
}

// Changes the rate on the pages without sending it. SendGuildRate later compares it with the
// stored gradeSetting.
void CUIGuildMsgManager::SetEditedRate(int32_t rate) {
    m_editedRate = rate;
    ShowRateOnPages();
}

// ---------------------------------------------------------------- window slots

bool CUIGuildMsgManager::OnLButtonDown() { return m_current && m_current->OnLButtonDown(); }
bool CUIGuildMsgManager::OnLButtonUp() { return m_current && m_current->OnLButtonUp(); }
bool CUIGuildMsgManager::OnLButtonDblClk() { return m_current && m_current->OnLButtonDblClk(); }
bool CUIGuildMsgManager::OnMouseMove() { return m_current && m_current->OnMouseMove(); }
bool CUIGuildMsgManager::OnMouseWheel(int delta) { return m_current && m_current->OnMouseWheel(delta); }
bool CUIGuildMsgManager::HitTest() { return m_current && m_current->HitTest(); }

void CUIGuildMsgManager::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}

void CUIGuildMsgManager::Show() {
    if (m_current) m_current->Show();
}

void CUIGuildMsgManager::Activate() {
    CUIBase::Activate();
    if (m_current) m_current->Activate();
    // The first activation after a Reset loads the data; later ones show what is held, which the
    // change messages and answers keep up to date.
    if (m_loaded == 0) {
        Refresh();
        m_loaded = 1;
    }
}

void CUIGuildMsgManager::Deactivate() {
    CUIBase::Deactivate();
    if (m_current) m_current->Deactivate();
    // While a donation is unanswered the slots must stay filled and locked, because
    // OnDonationAnswer works out from them which items to delete. Otherwise closing the window
    // gives the items back.
    if (!IsPending(kDonation)) ReleaseAllSlots();
}

// Moves the hidden pages as well, so a page switch does not make the window jump.
void CUIGuildMsgManager::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (CUIGuildMsgPage* page : Pages()) page->SetPosition(x, y);
}

// ---------------------------------------------------------------- texts

void CUIGuildMsgManager::PostMessage(int textNumber) const { hud::ChatLine(Text(textNumber), 6); }

// Notices 1-9 map to consecutive texts, 1 to 1903100 and 9 to 1903108; a number outside that range
// gives the general text 1903109.
void CUIGuildMsgManager::ShowNotice(int notice) const {
    PostMessage(notice >= 1 && notice <= 9 ? 1903099 + notice : 1903109);
}

// A known result code wins over the request kind; other failures fall back to a text for the kind.
// With kRate, result 46 gives 1903113 and result 5 gives 1903117. A return of 0 means that nothing
// is posted.
int CUIGuildMsgManager::RequestErrorText(uint32_t kind, int result) {
    switch (result) {
        case 0: return 0;
        case 10: return 1903110;
        case 11: return 1903114;
        case 38: return 1903112;
        case 46: return 1903113;
        case 76: return 1903115;
        case 78: return 1903116;
        case 79: return 60082;
        case 152: return 61028;
        default: break;
    }
    switch (kind) {
        case kRate: return 1903117;
        case kNotice: return 1903118;
        case kBroadcast: return 1903119;
        case kBulletin: return 1903120;
        case kBulletinClear: return 1903121;
        case kDonation: return 1903122;
        case kLogClear: return 1903124;
        case kRankAdd: return 1903125;
        case kRankDelete: return 1903126;
        default: return 0;  // the log and rank list requests stay silent
    }
}

int CUIGuildMsgManager::RequestDoneText(uint32_t kind) {
    switch (kind) {
        case kRate: return 1903128;
        case kNotice: return 1903129;
        case kBroadcast: return 1903130;
        case kBulletin: return 1903131;
        case kBulletinClear: return 1903132;
        case kDonation: return 1903133;
        case kLogClear: return 1903135;
        case kRankAdd: return 1903136;
        case kRankDelete: return 1903137;
        default: return 0;
    }
}

// Text number 0 stands for silence, so a failed list request posts nothing.
void CUIGuildMsgManager::ShowRequestError(uint32_t kind, int result) const {
    if (const int text = RequestErrorText(kind, result)) PostMessage(text);
}

void CUIGuildMsgManager::ShowRequestDone(uint32_t kind) const {
    if (const int text = RequestDoneText(kind)) PostMessage(text);
}

void CUIGuildMsgManager::PostGuildNotice(const std::string& text) const {
    if (!text.empty()) hud::ChatLine(" " + Text(7753) + " : " + text, 3);
}

void CUIGuildMsgManager::PostGuildBroadcast(const std::string& text) const {
    if (!text.empty()) hud::ChatLine(" " + Text(7754) + " : " + text, 3);
}

// The time is shown in the local time zone. If the conversion fails, the starting values remain
// and the line reads month 0, day 0, hour -1, minute -1.
std::string CUIGuildMsgManager::FormatLogTime(int64_t time) {
    int month = 0, day = 0, hour = -1, minute = -1;
    const std::time_t value = std::time_t(time);
    std::tm local{};
    // tm_mon counts from 0, so January needs the added 1; tm_mday already starts at 1.
    if (localtime_r(&value, &local)) {
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
    }
    char out[256];
    std::snprintf(out, sizeof out, "%d%s %d%s / %d%s %d%s", month, Text(111001).c_str(), day, Text(111002).c_str(), hour,
                  Text(111003).c_str(), minute, Text(111004).c_str());
    return out;
}

// ---------------------------------------------------------------- form checks

uint8_t CUIGuildMsgManager::AuthorityByte() { return g_pPlayerEntity ? g_pPlayerEntity->guildAuthority : 0; }

// Without a FontClass instance the check passes. On failure a text for the code is posted and the
// name is run through the word filter in place, so the caller's string may differ afterwards.
bool CUIGuildMsgManager::CheckEntryName(std::string& name) const {
    FontClass* fonts = FontClass::GetInstance();
    const int code = fonts ? fonts->CheckName(name.c_str()) : 0;
    if (code == 0) return true;
    if (code == 3 || code == 4) PostMessage(1000007);
    else if (code == 5) PostMessage(1000004);
    else if (code == 6) PostMessage(1000009);
    else if (code == 1 || code == 2) PostMessage(1000002);
    else PostMessage(1000008);
    if (fonts) fonts->FilterCurseWords(name);
    return false;
}

// Takes the typed text, not a number, so that empty or non-digit input is refused along with
// values outside 1-115.
bool CUIGuildMsgManager::CheckEntryLevel(const std::string& level) const {
    if (DigitsInRange(level, 1, 115)) return true;
    ShowNotice(kBadLevel);
    return false;
}

bool CUIGuildMsgManager::CheckBroadcastNumber(const std::string& number) const {
    if (DigitsInRange(number, 1, 10)) return true;
    ShowNotice(kBadNumber);
    return false;
}

bool CUIGuildMsgManager::CheckClassIndex(int index) const {
    if (index >= 0 && index <= 20) return true;
    ShowNotice(kBadClass);
    return false;
}

// FilterCurseWords returning true means a word was found, which refuses the text. The reference is
// not const because the filter works on the caller's string.
bool CUIGuildMsgManager::CheckWords(std::string& text) const {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || !fonts->FilterCurseWords(text)) return true;
    PostMessage(1000007);
    return false;
}

// ---------------------------------------------------------------- requests

bool CUIGuildMsgManager::SendPending(uint32_t kind, int sent) {
    if (sent != 0) {
        ShowNotice(kRefused);
        return false;
    }
    m_pending |= kind;
    return true;
}

bool CUIGuildMsgManager::SendGuildRate() {
    // The comma expression posts the message and then returns false; the other send methods use
    // the same form.
    if (AuthorityByte() != 0xFF) return PostMessage(kNoRightText), false;
    if (IsPending(kRate)) return ShowNotice(kStillPending), false;
    // An unchanged rate is not sent, and no message is posted for it.
    if (!g_pGuildDataMgr || m_editedRate == g_pGuildDataMgr->gradeSetting) return false;
    // The leading :: is needed, since the plain name would find this member function, which takes
    // no argument.
    return SendPending(kRate, ::SendGuildRate(m_editedRate));
}

bool CUIGuildMsgManager::SendBulletinClear() {
    if (AuthorityByte() != 0xFF) return PostMessage(kNoRightText), false;
    if (IsPending(kBulletinClear)) return ShowNotice(kStillPending), false;
    // Emptied before sending because OnResultAnswer stores m_bulletin as the guild's bulletin on
    // success. A failed answer restores it from the guild data.
    m_bulletin.clear();
    return SendPending(kBulletinClear, SendGuildBulletinClear());
}

// Needs no guild authority, unlike the rate, clear and rank changes. The items stay in their slots
// after sending, because the answer is matched against them.
bool CUIGuildMsgManager::SendDonation() {
    if (IsPending(kDonation)) return ShowNotice(kStillPending), false;
    std::vector<GuildDonatedItem> items;
    for (NuvorItem* item : m_slots)
        if (item) items.push_back({item->GetId().type, item->GetId().id, uint8_t(item->GetInven()), uint8_t(item->GetSlot())});
    if (items.empty()) return ShowNotice(kNothingToDonate), false;
    return SendPending(kDonation, SendGuildDonation(items));
}

bool CUIGuildMsgManager::SendClearDonationLog() {
    if (AuthorityByte() != 0xFF) return PostMessage(kNoRightText), false;
    if (IsPending(kLogClear)) return ShowNotice(kStillPending), false;
    // An empty log needs no clearing, so nothing is sent and no message appears.
    if (m_log.empty()) return false;
    return SendPending(kLogClear, SendGuildDonationLogClear());
}

bool CUIGuildMsgManager::RequestDonationLog() {
    if (IsPending(kLogRequest)) return ShowNotice(kStillPending), false;
    return SendPending(kLogRequest, SendGuildDonationLogRequest());
}

bool CUIGuildMsgManager::RequestRankEntries() {
    if (IsPending(kRankRequest)) return ShowNotice(kStillPending), false;
    return SendPending(kRankRequest, SendGuildRankEntriesRequest());
}

bool CUIGuildMsgManager::SendAddRankEntry(const GuildRankEntry& entry) {
    if (AuthorityByte() != 0xFF) return PostMessage(kNoRightText), false;
    if (IsPending(kRankAdd)) return ShowNotice(kStillPending), false;
    // Tests the list as last received, so the limit is known to be reached before a request is
    // spent on it.
    if (m_rankEntries.size() >= size_t(kRankMax)) return ShowNotice(kRankFull), false;
    // Level and class index are cut to one byte here. Values that passed CheckEntryLevel (1-115)
    // and CheckClassIndex (0-20) fit.
    return SendPending(kRankAdd, SendGuildRankAdd(entry.name, uint8_t(entry.level), uint8_t(entry.classIndex), entry.text));
}

bool CUIGuildMsgManager::SendDeleteRankEntry(const GuildRankEntry& entry) {
    if (AuthorityByte() != 0xFF) return PostMessage(kNoRightText), false;
    if (IsPending(kRankDelete)) return ShowNotice(kStillPending), false;
    // The name alone tells which entry to delete; level, class and text are not sent.
    return SendPending(kRankDelete, SendGuildRankDelete(entry.name));
}

// ---------------------------------------------------------------- answers

void CUIGuildMsgManager::OnRateAnswer(int result, int32_t rate) {
    m_pending &= ~uint32_t(kRate);
    GuildDataManager* guild = g_pGuildDataMgr;
    if (result != 0) {
        if (guild) m_editedRate = guild->gradeSetting;
        ShowRateOnPages();
        return ShowRequestError(kRate, result);
    }
    m_editedRate = rate;
    if (guild) guild->gradeSetting = rate;
    ShowRateOnPages();
    ShowRequestDone(kRate);
}

// Common answer for the requests that return just a result. The pending bit is cleared first, on
// failure too, so that the player can try again.
void CUIGuildMsgManager::OnResultAnswer(uint32_t kind, int result) {
    m_pending &= ~kind;
    GuildDataManager* guild = g_pGuildDataMgr;
    // The guild data still holds the last accepted notice or bulletin, since it is written after
    // success alone. A failed notice or bulletin clear is therefore undone by copying it back.
    if (result != 0) {
        if (kind == kNotice) {
            m_notice = guild ? guild->guildMessage : std::string();
            ShowNoticeOnPages();
        } else if (kind == kBulletinClear) {
            m_bulletin = guild ? guild->guildMessage2 : std::string();
            ShowBulletinOnPages();
        }
        return ShowRequestError(kind, result);
    }
    switch (kind) {
        case kNotice:
            if (guild) guild->SetGuildMessage(m_notice.c_str());
            ShowNoticeOnPages();
            break;
        case kBroadcast:
            if (m_page293) m_page293->SetBroadcastWait();
            break;
        case kBulletin:
        case kBulletinClear:
            if (guild) guild->guildMessage2 = m_bulletin;
            ShowBulletinOnPages();
            break;
        default: break;
    }
    ShowRequestDone(kind);
    // The answer carries no list, so a fresh one is requested for the pages to show the change.
    // These requests have pending bits of their own, separate from the one just cleared.
    if (kind == kLogClear) RequestDonationLog();
    else if (kind == kRankAdd || kind == kRankDelete) RequestRankEntries();
}

// A nonzero result means the whole donation failed: the items are unlocked and stay with the
// player. With result 0, the listed entries are the refused items, and what is left in the slots
// was accepted.
void CUIGuildMsgManager::OnDonationAnswer(int result, int count, const uint8_t* entries) {
    if (result != 0) {
        ReleaseAllSlots();
        ShowRequestError(kDonation, result);
        m_pending &= ~uint32_t(kDonation);
        return;
    }
    int total = 0;
    // The listed items were refused: they stay with the player. Each listed entry counts as sent.
    for (int i = 0; i < count; ++i, ++total) {
        // An entry starts with the item type and then its serial, four bytes each. Both must
        // match, as different items may share a type.
        const uint32_t type = U32(entries + kDonationEntrySize * i), serial = U32(entries + kDonationEntrySize * i + 4);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            NuvorItem* item = m_slots[size_t(slot)];
            if (item && item->GetId().type == type && item->GetId().id == serial) {
                ReleaseSlot(slot);
                // One entry releases one slot at most.
                break;
            }
        }
    }
    NuvorItemSlotManager* items = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // The refused items have left the slots by now, so the rest is deleted from the player's
    // inventory. The loop variable is a reference to the pointer so that the slot itself is
    // emptied and keeps no pointer to a deleted item.
    for (NuvorItem*& item : m_slots) {
        if (!item) continue;
        item->inUse = false;
        if (items) items->DeleteSlotItem(item, __LINE__, __FILE__, "give new guild Item");
        ++total;
        item = nullptr;
    }
    // Shows accepted/sent. With three items sent and one refused, total is 1 after the first loop
    // and 3 after the second, giving "2/3".
    char line[256];
    std::snprintf(line, sizeof line, "%d/%d%s", total - count, total, Text(7752).c_str());
    hud::ChatLine(line, 6);
    m_pending &= ~uint32_t(kDonation);
    RequestDonationLog();
}

// Replaces the whole log; entries beyond kLogMax are dropped. With count 0 records may be null, as
// the loop then never reads it. On failure the old log stays.
void CUIGuildMsgManager::OnDonationLog(int result, int count, const uint8_t* records) {
    m_pending &= ~uint32_t(kLogRequest);
    if (result != 0) return ShowRequestError(kLogRequest, result);
    m_log.clear();
    for (int i = 0; i < std::min(count, kLogMax); ++i)
        m_log.push_back(GuildDonationLogEntry::Parse(records + GuildDonationLogEntry::kWireSize * i));
    ShowDonationLogOnPages();
}

// Works like OnDonationLog: a good answer replaces the list, cut at kRankMax, and a failed one
// leaves it as it was.
void CUIGuildMsgManager::OnRankEntries(int result, int count, const uint8_t* records) {
    m_pending &= ~uint32_t(kRankRequest);
    if (result != 0) return ShowRequestError(kRankRequest, result);
    m_rankEntries.clear();
    for (int i = 0; i < std::min(count, kRankMax); ++i)
        m_rankEntries.push_back(GuildRankEntry::Parse(records + GuildRankEntry::kWireSize * i));
    ShowRankEntriesOnPages();
}

// ---------------------------------------------------------------- data

const GuildRankEntry* CUIGuildMsgManager::GetRankEntry(int index) const {
    return index >= 0 && size_t(index) < m_rankEntries.size() ? &m_rankEntries[size_t(index)] : nullptr;
}

// Gives null for an index without a name; class indexes in rank entries come from the network, so
// callers must handle that.
const char* CUIGuildMsgManager::GetClassName(int index) const {
    return index >= 0 && size_t(index) < m_classNames.size() ? m_classNames[size_t(index)].c_str() : nullptr;
}

void CUIGuildMsgManager::FillRankEntries(CUIControlListBox* list) const {
    if (!list) return;
    // The selected row is read before ResetContent empties the list, so that the selection can be
    // put back after the refill.
    int row = list->GetScrollPos() + list->GetCurSel();
    list->ResetContent();
    list->SetMaxItems(kRankMax);
    list->SetColumnWidth(0, 120);
    list->SetColumnWidth(1, 38);
    list->SetColumnWidth(2, 120);
    for (const GuildRankEntry& entry : m_rankEntries) {
        const std::string level = std::to_string(entry.level);
        const char* name = GetClassName(entry.classIndex);
        list->AddStringWithTwoTags(entry.name.c_str(), level.c_str(), name ? name : "");
    }
    // Steps back one row when the selected one no longer exists. With five entries and row 4
    // selected, deleting one leaves four, so row 4 becomes 3. In an empty list the max below turns
    // -1 into 0.
    if (m_rankEntries.empty() || row >= int(m_rankEntries.size())) --row;
    list->SetCurSel(std::max(row, 0));
}

void CUIGuildMsgManager::FillDonationLog(CUIControlListBox* list) const {
    if (!list) return;
    list->ResetContent();
    list->SetMaxItems(kLogMax);
    list->SetColumnWidth(0, 138);
    list->SetColumnWidth(1, 102);
    list->SetColumnWidth(2, 130);
    CItemScriptManager* scripts = GetItemScriptManager();
    for (const GuildDonationLogEntry& entry : m_log) {
        // An item type without a script still gets its line, with an empty item name.
        const CItemScript* script = scripts ? scripts->Find(int(entry.itemType)) : nullptr;
        const std::string item = script ? script->name : std::string();
        const std::string when = FormatLogTime(entry.time);
        list->AddStringWithTwoTags(entry.donor.c_str(), item.c_str(), when.c_str());
    }
}

// ---------------------------------------------------------------- donation slots

bool CUIGuildMsgManager::IsDonatable(const NuvorItem* item) {
    if (!item) return false;
    switch (item->GetAttribute(1)) {
        case 5: case 6: case 9: case 10: case 14: case 18: case 19: case 20: return false;
        default: return true;
    }
}

int CUIGuildMsgManager::CountDonationItems() const {
    // Every slot counts: an item in a later slot with the first one empty still must stay locked.
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](NuvorItem* item) { return item != nullptr; }));
}

// Unlocks the item and empties the slot without deleting the item. An empty slot or a number out
// of range is harmless, so callers need not test first.
void CUIGuildMsgManager::ReleaseSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (NuvorItem* item = m_slots[size_t(slot)]) item->inUse = false;
    m_slots[size_t(slot)] = nullptr;
}

void CUIGuildMsgManager::ReleaseAllSlots() {
    for (int slot = 0; slot < kSlotCount; ++slot) ReleaseSlot(slot);
}

void CUIGuildMsgManager::PutDonationItem(int slot) {
    // The slots must not change while a donation is unanswered: OnDonationAnswer deletes whatever
    // is left in them, so an item added in between would be lost without having been sent.
    if (IsPending(kDonation)) return ShowNotice(kStillPending);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse || slot < 0 || slot >= kSlotCount) return;
    NuvorItem* item = mouse->GetPickedItem();
    // An item already marked inUse is turned away, which keeps one item from filling two slots.
    if (!item || item->inUse) return;
    CItemScriptManager* scripts = GetItemScriptManager();
    if (!scripts || !scripts->Find(item->GetAttribute(IAT_ITEM_TYPE))) return ShowNotice(kNoScript);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if ((items && items->CheckHeldItemTradeLock()) || !IsDonatable(item)) return;
    // The old item is released after all checks have passed, so a refused item leaves the slot as
    // it was. The new item is then locked and taken off the cursor.
    ReleaseSlot(slot);
    m_slots[size_t(slot)] = item;
    item->inUse = true;
    mouse->Clear();
}

void CUIGuildMsgManager::DrawDonationItem(const NuvorItem* item, int x, int y) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr;
    if (!item || !icon) return;
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!render) return;
    const gfx::Rect source{0, 0, 32, 32};
    // The icon is tinted while the donation waits for its answer, and drawn plainly before that.
    if (item->inUse && IsPending(kDonation))
        render->DrawTextureRectColor(icon, source, float(x), float(y), 2, 0xAA646464u, 0.0f, 1.0f);
    else render->DrawTextureRect(icon, source, float(x), float(y), 2);
}

// Entry point for guild window changes. The kept answer is read as raw bytes, and a body too short
// for its kind is ignored.
void CUIGuildMsgManager::OnModelChanged(int change) {
    const MessageBody in(screens::KeptAnswer(screens::kGuildWindow, change));
    // The lists: {result, count (held to what came), the entries}.
    const auto list = [&in](CUIGuildMsgManager& page, void (CUIGuildMsgManager::*take)(int, int, const uint8_t*), int size) {
        // Two steps: the result and count bytes must be there before count can be read, and then
        // all count entries must be there. A list with even one entry cut off is dropped whole,
        // because the handlers read without checking lengths. An empty list passes null.
        if (!in.Has(0, 2)) return;
        const int count = in.U8(1);
        if (!in.Has(2, count * size)) return;
        (page.*take)(in.U8(0), count, count > 0 ? in.Bytes(2) : nullptr);
    };
    switch (change) {
    case guildmsg::kGuildTextsChanged: OnGuildDataChanged(); break;
    case guildmsg::kGuildNoticeCame:
        // The guild data is copied first so that the pages and the chat line show the same new
        // notice.
        OnGuildDataChanged();
        if (g_pGuildDataMgr) PostGuildNotice(g_pGuildDataMgr->guildMessage);
        break;
    case guildmsg::kGuildBroadcastCame: {
        // The whole body is the text, with no header or count, so its length comes from the span
        // and not from a NUL.
        const std::span<const uint8_t> text = screens::KeptAnswer(screens::kGuildWindow, change);
        PostGuildBroadcast(std::string(text.begin(), text.end()));
        break;
    }
    case guildmsg::kMessageAnswered:
        // Five bytes: the request kind as four bytes, then the result. The rate answer below has
        // the result first and then the four-byte rate.
        if (in.Has(0, 5)) OnResultAnswer(in.U32(0), in.U8(4));
        break;
    case guildmsg::kRankEntriesListed: list(*this, &CUIGuildMsgManager::OnRankEntries, guildmsg::kRankEntrySize); break;
    case guildmsg::kDonationAnswered: list(*this, &CUIGuildMsgManager::OnDonationAnswer, guildmsg::kDonationEntrySize); break;
    case guildmsg::kDonationLogListed: list(*this, &CUIGuildMsgManager::OnDonationLog, guildmsg::kDonationLogEntrySize); break;
    case guildmsg::kRateAnswered:
        if (in.Has(0, 5)) OnRateAnswer(in.U8(0), in.I32(1));
        break;
    // The change message is used as a signal alone; the entries themselves come with the answer to
    // this request.
    case guildmsg::kRankEntriesChanged: RequestRankEntries(); break;
    default: break;
    }
}
