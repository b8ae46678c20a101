// The loot record page: ten rows a page, their money amounts summed, the whole page claimed at once.
#include "Interface/UIControlBase.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/PvpDungeon/UIBootyMgr.h"
#include "Network/LootRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cstdio>

namespace {

// Reads the low byte first, whatever the machine's byte order: 0x10 0x27 0x00 0x00 gives 10000.
// Each byte is widened before the shift, so a high top byte does not run into the sign bit of int.
uint32_t RecordU32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

}  // namespace

CUIBooty_Record::CUIBooty_Record(CUIBootyMgr* owner)
    : CUIBootyPage(owner, "\\Bitmaps\\Interface4\\UI\\07_Booty_04.ui", 69, 1, 7,
                   {{2, 0, false}, {3, 1, false}, {4, 2, true}, {66, 4, false}, {67, 5, false}, {68, 6, false}}),
      m_money(std::make_unique<CMoneyExplain>()) {}

CUIBooty_Record::~CUIBooty_Record() = default;

// Controls 16 to 65 are the five text columns. DrawRecords writes only the first m_rowCount rows
// of them, so a shorter page relies on this blanking.
void CUIBooty_Record::ClearRecords() {
    for (Row& row : m_rows) row = Row{};
    for (int i = 16; i <= 65; ++i) SetText(i, "");
}

// The page is emptied before the busy test, so opening it during another request shows blank rows
// and result 2.
void CUIBooty_Record::Activate() {
    m_active = true;
    m_rowCount = m_page = m_pageCount = 0;
    ClearRecords();
    if (m_owner->isBusy) return ShowLootResult(2);
    RequestRecordPage(1);
}

bool CUIBooty_Record::RequestRecordPage(int page) {
    if (SendLootRecordRequest(uint8_t(page)) != 0) return false;
    m_owner->isBusy = 1;
    return true;
}

// Byte 1 is the page, byte 2 the page count and byte 3 the row count, with rows from byte 4; the
// list pages' answers are laid out differently. The row count is cut to the size of m_rows.
void CUIBooty_Record::FillRecords(const uint8_t* answer) {
    ClearRecords();
    m_rowCount = int16_t(std::min<int>(answer[3], loot::kRecordRows));
    m_page = answer[1];
    m_pageCount = answer[2];
    for (int i = 0; i < m_rowCount; ++i) {
        const uint8_t* b = answer + 4 + loot::kRecordRowSize * i;
        Row& row = m_rows[i];
        row.key = RecordU32(b);
        row.unread = RecordU32(b + 4);
        row.itemType = RecordU32(b + 8);
        row.kept = RecordU32(b + 12);
        row.flagPresent = RecordU32(b + 16);
        row.flagCode = RecordU32(b + 20);
        row.firstStamp = RecordU32(b + 24);
        row.secondStamp = RecordU32(b + 28);
        // The 64-bit amount arrives as two halves, the low one first: halves 0 and 1 make
        // 4294967296.
        row.amount = uint64_t(RecordU32(b + 32)) | uint64_t(RecordU32(b + 36)) << 32;
    }
}

void CUIBooty_Record::PrevPage() {
    if (m_owner->isBusy) return ShowLootResult(2);
    if (m_page - 1 > 0) RequestRecordPage(m_page - 1);
    else ShowLootResult(19);
}

// m_pageCount comes from one byte, so the next page number still fits the uint8_t sent by
// RequestRecordPage.
void CUIBooty_Record::NextPage() {
    if (m_owner->isBusy) return ShowLootResult(2);
    if (m_page + 1 <= m_pageCount) RequestRecordPage(m_page + 1);
    else ShowLootResult(20);
}

// Sends the keys of the rows on the shown page only; records on other pages are not included.
void CUIBooty_Record::ClaimRecords() {
    if (m_owner->isBusy) return ShowLootResult(2);
    if (m_rowCount == 0) return ShowLootResult(24);
    std::vector<uint32_t> keys;
    for (int i = 0; i < m_rowCount && i < loot::kRecordRows; ++i) keys.push_back(m_rows[i].key);
    if (SendLootGetRecords(keys) == 0) m_owner->isBusy = 1;
}

// Asks for the current page again after a claim. isBusy must already be down, or result 2 appears
// and the old rows stay.
void CUIBooty_Record::OnGetRecordDone() {
    if (m_owner->isBusy) return ShowLootResult(2);
    RequestRecordPage(m_page);
}

bool CUIBooty_Record::OnControlClick(int index) {
    if (FrameClick(index)) return true;
    switch (index) {
    case 6: Click(); ClaimRecords(); return true;
    case 8: Click(); PrevPage(); return true;
    case 9: Click(); NextPage(); return true;
    default: return false;
    }
}

bool CUIBooty_Record::OnMouseMove() {
    Drag();
    m_tip = 0;
    // The call stands before the index test so that each control gets the move, not just the total
    // in control 5.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->OnMouseMove() && i == 5) m_tip = 1;
    return HitTest();
}

// The columns start at 16, 26, 36, 46 and 56, so row 3 fills controls 19, 29, 39, 49 and 59. An
// unknown item type gives an empty name, and the flag text needs both flagPresent and flagCode to
// be set.
void CUIBooty_Record::DrawRecords() {
    uint64_t total = 0;
    CItemScriptManager* scripts = GetItemScriptManager();
    CTextMgr* texts = CTextMgr::GetInstance();
    for (int i = 0; i < m_rowCount; ++i) {
        const Row& row = m_rows[i];
        SetText(16 + i, loot::StampText(row.firstStamp));
        const CItemScript* script = scripts ? scripts->Find(int(row.itemType)) : nullptr;
        SetText(26 + i, script ? script->name : std::string());
        const char* flag = row.flagPresent && row.flagCode && texts ? texts->GetFlagGroupText(row.flagCode) : nullptr;
        SetText(36 + i, flag ? flag : "");
        std::string amount;
        FontClass::FormatNumber(amount, int64_t(row.amount));
        SetText(46 + i, amount, CMoneyExplain::GetAmountColor(row.amount, 13));
        SetText(56 + i, loot::StampText(row.secondStamp));
        total += row.amount;
    }
    std::string shown;
    FontClass::FormatNumber(shown, int64_t(total));
    SetText(5, shown);
    // Kept for the tip, which Show draws after this method, so the tip matches the total just
    // written.
    m_total = total;
    char counter[32];
    std::snprintf(counter, sizeof(counter), "%d / %d", m_page, m_pageCount);
    SetText(10, counter);
}

// DrawRecords comes before the controls because it fills their texts. The money tip is drawn last,
// at the cursor, while the mouse is over the total.
void CUIBooty_Record::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawRecords();
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (m_tip && m_money) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        m_money->ShowAmountTip(cx, cy, m_total, worldmsg::Text(texts::kMoneyUnit));
    }
}
