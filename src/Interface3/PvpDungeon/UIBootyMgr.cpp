/*
 * Runs the loot window as a shell around its pages and turns loot answers into page contents or
 * chat lines. The constructor builds the pages, SelectPage picks the shown one, and input, update
 * and drawing go to that page alone. Answers arrive through OnModelChanged, which fetches the kept
 * bytes and calls the matching handler. A handler first clears the shared busy flag, then reports
 * a non-zero result code in chat, and only on success passes the bytes to a page. LootEntry
 * decodes one row of such an answer.
 */
#include "Interface3/PvpDungeon/UIBootyMgr.h"

#include "EntityObject/PlayerEntity.h"
#include "app/state/DeveloperTrace.h"
#include "Interface/UIMgr.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"

#include <cstdio>
#include <ctime>

// ---------------------------------------------------------------- results

std::string LootResultText(int code) {
    // Codes 1..25 by their text id; 0 stands for "Error Code : %d" (23 has no text of its own).
    static constexpr int kTexts[26] = {0,    7801, 2518, 3701, 3705, 3705, 7801, 3708, 3709, 3704, 3710, 3705, 3702,
                                       2518, 7801, 3704, 3711, 7801, 7801, 3706, 3707, 3703, 3712, 0,    3715, 1102};
    // The range test comes before the subscript, so an unknown code cannot read outside the table.
    // Code 7 gives text 3708; codes 23 and 30 both end in the numbered error line.
    const int text = code >= 1 && code <= 25 ? kTexts[code] : 0;
    if (text == 0) {
        char line[40];
        std::snprintf(line, sizeof(line), "Error Code : %d", code);
        return line;
    }
    return worldmsg::Text(text);
}

void ShowLootResult(int code) { worldmsg::Post(LootResultText(code), 6); }

namespace loot {

std::string StampText(uint32_t seconds) {
    const std::time_t when = std::time_t(seconds);
    std::tm local{};
    // These starting values are what gets printed when the conversion fails.
    int month = 0, day = 0, hour = -1, minute = -1;
    if (localtime_r(&when, &local)) {
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
    }
    char text[48];
    // The numbers are not padded: 5 March, 09:07 reads "3/5,9:7".
    std::snprintf(text, sizeof(text), "%d/%d,%d:%d", month, day, hour, minute);
    return text;
}

}  // namespace loot

// ---------------------------------------------------------------- entries

namespace {

// Builds the number byte by byte, lowest first, so the address needs no alignment: 01 02 00 00 is
// 513. Widening to unsigned before the shift keeps a top byte of 0x80 or more from overflowing a
// signed int.
int32_t EntryI32(const uint8_t* b) { return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24); }

// A name field read up to its NUL or its end, whichever comes first.
std::string Field(const uint8_t* b, size_t width) {
    size_t n = 0;
    while (n < width && b[n]) ++n;
    return std::string(reinterpret_cast<const char*>(b), n);
}

// The caller owns the returned item. Null means that there is no item manager, the record could
// not be read or CreateItem gave none.
NuvorItem* MakeItem(const uint8_t* record) {
    QR_ITEM item;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!items || !QR_ITEM::Read(record, QR_ITEM::kSize, item)) return nullptr;
    return items->CreateItem(item);
}

}  // namespace

void LootEntry::Clear() {
    for (int i = 0; i < 4; ++i) {
        value[i] = 0;
        text[i].clear();
    }
    firstStamp = secondStamp = 0;
    state = 0;
    // Destroys the item, so a raw pointer taken from this row must not be used afterwards.
    item.reset();
}

// The fields lie packed without gaps: the value at 0 takes 4 bytes, its text 21, so the next value
// is at 25; the last text runs from 76 to 94, where the stamps begin. The caller must supply the
// full 164 bytes, as no length is checked here.
void LootEntry::Read(const uint8_t* b) {
    static constexpr int kValueAt[4] = {0, 25, 50, 72};
    static constexpr int kTextAt[4] = {4, 29, 54, 76};
    static constexpr int kTextWidth[4] = {21, 21, 18, 18};
    for (int i = 0; i < 4; ++i) {
        value[i] = EntryI32(b + kValueAt[i]);
        text[i] = Field(b + kTextAt[i], size_t(kTextWidth[i]));
    }
    firstStamp = uint32_t(EntryI32(b + 94));
    secondStamp = uint32_t(EntryI32(b + 98));
    state = b[102];
    // Replaces and frees the item of an earlier answer; when none can be made, the row is left
    // without one.
    item.reset(MakeItem(b + 103));
}

// ---------------------------------------------------------------- the manager

CUIBootyMgr::CUIBootyMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    const bool autoOn = worldmsg::ContentOn(197), assassinOn = worldmsg::ContentOn(198);
    // With switch 197 off the count is 2 whatever switch 198 says.
    missingTabs = !autoOn ? 2 : assassinOn ? 0 : 1;
    m_pages[kAll] = std::make_unique<CUIBooty_All>(this);
    m_pages[kPerson] = std::make_unique<CUIBooty_Person>(this);
    m_pages[kGuild] = std::make_unique<CUIBooty_Guild>(this);
    m_pages[kRecord] = std::make_unique<CUIBooty_Record>(this);
    m_pages[kHelp] = std::make_unique<CUIBooty_Help>(this);
    // A page whose switch is off stays null, so code that walks the pages has to test for it.
    if (autoOn) m_pages[kAuto] = std::make_unique<CUIBooty_Auto>(this);
    if (assassinOn) m_pages[kAssassin] = std::make_unique<CUIBooty_Assassin>(this);
    // The manager has no layout: it takes the place and size of its first page.
    CopyLayout(m_pages[kAll].get());
    // Comes after the pages are made, since it takes the shown page's pointer and size from the
    // array.
    SelectPage(kAll);
    int laidOut = 0, made = 0;
    for (const auto& page : m_pages) {
        made += page != nullptr;
        laidOut += page && page->IsOpenable();
    }
    char text[96];
    std::snprintf(text, sizeof text, "loot pages: %d of %d laid out, %d tabs missing", laidOut, made, int(missingTabs));
    DeveloperTrace(text);
}

CUIBootyMgr::~CUIBootyMgr() {
    // Dropped before the items are freed, so that it never points to a destroyed one.
    hoveredItem = nullptr;
    for (int i = 0; i < kPages; ++i) {
        if (auto* list = ListPage(i)) {
            for (int l = 0; l < list->Lists(); ++l) list->ClearList(l);
        }
    }
    if (CUIBooty_All* all = AllPage()) all->ClearItems();
}

CUIBooty_All* CUIBootyMgr::AllPage() const { return dynamic_cast<CUIBooty_All*>(m_pages[kAll].get()); }
// Null for an index out of range, for a page that was not made and for a page that is no list
// page, such as the record; callers rely on this instead of checking the kind.
CUIBootyListPage* CUIBootyMgr::ListPage(int index) const { return dynamic_cast<CUIBootyListPage*>(GetPage(index)); }
CUIBooty_Record* CUIBootyMgr::RecordPage() const { return dynamic_cast<CUIBooty_Record*>(m_pages[kRecord].get()); }

bool CUIBootyMgr::OnLButtonDown() { return m_shown && m_shown->OnLButtonDown(); }
bool CUIBootyMgr::OnLButtonUp() { return m_shown && m_shown->OnLButtonUp(); }
bool CUIBootyMgr::OnMouseWheel(int delta) { return m_shown && m_shown->OnMouseWheel(delta); }
bool CUIBootyMgr::HitTest() { return m_shown && m_shown->HitTest(); }

// The page's own result is dropped: a move is never reported as handled.
bool CUIBootyMgr::OnMouseMove() {
    if (m_shown) m_shown->OnMouseMove();
    return false;
}

void CUIBootyMgr::Update(float seconds) {
    if (m_shown) m_shown->Update(seconds);
}

void CUIBootyMgr::Show() {
    if (m_shown) m_shown->Show();
}

void CUIBootyMgr::Activate() {
    m_active = true;
    if (m_shown) m_shown->Activate();
}

void CUIBootyMgr::Deactivate() {
    m_active = false;
    if (m_shown) m_shown->Deactivate();
}

// Moves the hidden pages too, so a later change of page appears in the same place.
void CUIBootyMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (auto& page : m_pages)
        if (page) page->SetPosition(x, y);
}

// The old page is deactivated but the new one is not activated here; that takes a call to
// Activate, which goes to the shown page.
void CUIBootyMgr::SelectPage(int index) {
    if (m_shown) {
        m_shown->Deactivate();
        m_shownIndex = -1;
    }
    // These five pages are made unconditionally, so no null test is needed.
    if (index >= kAll && index <= kHelp) {
        m_shown = m_pages[index].get();
        m_shownIndex = int16_t(index);
    } else if ((index == kAuto && worldmsg::ContentOn(197)) || (index == kAssassin && worldmsg::ContentOn(198))) {
        // The switch is read again here, while the page exists only if the switch was on at
        // construction; hence the extra test.
        if (m_pages[index]) {
            m_shown = m_pages[index].get();
            m_shownIndex = int16_t(index);
        }
    } else {
        m_shownIndex = -1;
    }
    if (m_shown) {
        m_width = m_shown->GetWidth();
        m_height = m_shown->GetHeight();
    }
}

bool CUIBootyMgr::IsNearLootNpc() const { return g_pPlayerEntity && !NpcGoneOrFar(1000.0f); }

// Has a side effect: a player without a guild (id 0), or no player at all, also gets the chat line
// for result 7.
bool CUIBootyMgr::CheckGuildMember() {
    if (g_pPlayerEntity && g_pPlayerEntity->GetGuildId() != 0) return true;
    ShowLootResult(7);
    return false;
}

void CUIBootyMgr::OnListAnswer(const uint8_t* body) {
    // Cleared before the result is looked at, so a refusal frees the window for the next request
    // as well.
    isBusy = 0;
    if (body[0] != 0) {
        ShowLootResult(body[0]);
        return;
    }
    const uint8_t kind = body[2];
    // The target follows from the answer's kind, not from the shown page, so a change of page in
    // the meantime does not misplace it. Kind 4, for example, fills the second guild list.
    auto fill = [&](int page, int list) {
        if (CUIBootyListPage* p = ListPage(page)) p->FillList(list, body);
    };
    switch (kind) {
    case 1: fill(kPerson, 0); break;
    case 2: fill(kPerson, 1); break;
    case 3: fill(kGuild, 0); break;
    case 4: fill(kGuild, 1); break;
    case 6:
        if (worldmsg::ContentOn(197)) fill(kAuto, 0);
        break;
    case 7:
        if (worldmsg::ContentOn(198)) fill(kAssassin, 0);
        break;
    case 8:
        if (worldmsg::ContentOn(198)) fill(kAssassin, 1);
        break;
    default: break;
    }
}

void CUIBootyMgr::OnRecordAnswer(const uint8_t* body) {
    isBusy = 0;
    if (body[0] != 0) {
        ShowLootResult(body[0]);
        return;
    }
    if (CUIBooty_Record* record = RecordPage()) record->FillRecords(body);
}

void CUIBootyMgr::OnAllListAnswer(const uint8_t* body) {
    isBusy = 0;
    if (body[0] != 0) {
        ShowLootResult(body[0]);
        return;
    }
    if (CUIBooty_All* all = AllPage()) all->SetItems(body);
}

void CUIBootyMgr::OnGetItemAnswer(const uint8_t* body) {
    isBusy = 0;
    if (body[0] != 0) {
        ShowLootResult(body[0]);
        return;
    }
    // Here the shown page decides who gets the answer. With another page in front, the guild page
    // included, it is dropped after the busy flag has been cleared.
    const bool handled = m_shownIndex == kPerson || (m_shownIndex == kAuto && worldmsg::ContentOn(197)) ||
                         (m_shownIndex == kAssassin && worldmsg::ContentOn(198));
    if (!handled) return;
    if (CUIBootyListPage* page = ListPage(m_shownIndex)) page->OnGetItemResult(body);
}

void CUIBootyMgr::OnGetRecordAnswer(const uint8_t* body) {
    isBusy = 0;
    if (body[0] != 0) {
        ShowLootResult(body[0]);
        return;
    }
    if (CUIBooty_Record* record = RecordPage()) record->OnGetRecordDone();
}

void CUIBootyMgr::OnModelChanged(int change) {
    // A refusal is kept as a plain value rather than as answer bytes, so it is handled before the
    // lookup below.
    if (change == loot::kRefused) {
        ShowLootResult(screens::KeptValue(kWindowId, change));
        return;
    }
    void (CUIBootyMgr::*entry)(const uint8_t*) = nullptr;
    switch (change) {
        case loot::kList: entry = &CUIBootyMgr::OnListAnswer; break;
        case loot::kRecord: entry = &CUIBootyMgr::OnRecordAnswer; break;
        case loot::kAllList: entry = &CUIBootyMgr::OnAllListAnswer; break;
        case loot::kGetItem: entry = &CUIBootyMgr::OnGetItemAnswer; break;
        case loot::kGetRecord: entry = &CUIBootyMgr::OnGetRecordAnswer; break;
        default: return;
    }
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    // The handlers take no length and read the first byte at once, so an empty answer must not
    // reach them.
    if (!kept.empty()) (this->*entry)(kept.data());
}
