/*
 * Holds the link records of chat lines and the global list that owns them. A record is filled
 * through the slot setters, then handed to RegisterLinkInfo, which refuses one equal to a record
 * already listed. From a successful registration until DeleteAllLinkInfos the list owns the
 * record, and callers holding a pointer can ask IsLinkInfoRegistered whether it is still there.
 * Each of the slots has an item, a quest and a third record, and the kind bytes in them decide
 * which one gives the link's offsets.
 */
#include "Text/ChattingLinkInfo.h"

#include "item/ItemInfoBox.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "platform/CodePage.h"
#include "quest/QuestSystemManager.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: windows torn down after the static objects at exit still look records up, and the
// chat windows' teardown deletes what it holds.
std::vector<CChattingLinkInfo*>& Registry() {
    static auto* records = new std::vector<CChattingLinkInfo*>();
    return *records;
}

bool SameItem(const QR_ITEM& a, const QR_ITEM& b) {
    if (a.type != b.type || a.id != b.id || a.inventory != b.inventory || a.slot != b.slot || a.stack != b.stack ||
        a.attribute11 != b.attribute11 || a.attribute5 != b.attribute5 || a.attribute6 != b.attribute6 ||
        a.attribute7 != b.attribute7 || a.attribute8 != b.attribute8)
        return false;
    for (int i = 0; i < QR_ITEM::kOptionCount; ++i)
        if (a.options[i].kind != b.options[i].kind || a.options[i].value != b.options[i].value) return false;
    return true;
}

bool SameQuest(const CChattingLinkInfo::QuestLink& a, const CChattingLinkInfo::QuestLink& b) {
    return a.kind == b.kind && a.start == b.start && a.end == b.end && a.questId == b.questId;
}

}  // namespace

// The kinds in m_kinds survive, and SameAs compares them, so a reused record needs SetLinkKind for
// each slot again. The list box is only forgotten here, not deleted.
void CChattingLinkInfo::Init() {
    m_list = nullptr;
    m_ownerId = 0;
    for (int i = 0; i < kMaxLinks; ++i) {
        m_first[i] = m_second[i] = Rect{};
        m_secondLine[i] = 0;
        m_items[i] = ItemLink{};
        m_quests[i] = m_thirds[i] = QuestLink{};
        m_dropped[i] = false;
    }
    m_row = 0;
    m_count = 0;
}

// Stores the record alone: m_kinds and m_count stay as they were and have their own setters.
bool CChattingLinkInfo::SetItemLink(int slot, const ItemLink& link) {
    if (slot < 0 || slot >= kMaxLinks) return false;
    m_items[slot] = link;
    return true;
}

bool CChattingLinkInfo::SetQuestLink(int slot, const QuestLink& link) {
    if (slot < 0 || slot >= kMaxLinks) return false;
    m_quests[slot] = link;
    return true;
}

bool CChattingLinkInfo::SetThirdLink(int slot, const QuestLink& link) {
    if (slot < 0 || slot >= kMaxLinks) return false;
    m_thirds[slot] = link;
    return true;
}

bool CChattingLinkInfo::SetLinkKind(int slot, int kind) {
    if (slot < 0 || slot >= kMaxLinks) return false;
    m_kinds[slot] = kind;
    return true;
}

int CChattingLinkInfo::RecordKind(int slot) const {
    if (slot < 0 || slot >= kMaxLinks) return 0;
    // The kinds are separate bits, so a slot with one record filled gives that record's kind,
    // while an item and a quest together give 1 | 2 = 3, which matches no single kind.
    return m_items[slot].kind | m_quests[slot].kind | m_thirds[slot].kind;
}

// An empty or mixed slot returns false and leaves start and end untouched; a failed range check
// returns false after writing them, so use them only on true.
bool CChattingLinkInfo::Offsets(int slot, size_t lineLength, uint16_t& start, uint16_t& end) const {
    switch (RecordKind(slot)) {
        case kItem: start = m_items[slot].start, end = m_items[slot].end; break;
        case kQuest: start = m_quests[slot].start, end = m_quests[slot].end; break;
        case kThird: start = m_thirds[slot].start, end = m_thirds[slot].end; break;
        default: return false;
    }
    // The end may equal the length: in a line of 10, offsets 4 to 10 pass and 4 to 11 fail. An
    // empty link, with start equal to end, passes too.
    return start <= end && end <= lineLength;
}

// List box, owner and row count as well, so the same link shown on another row is a different
// record. m_dropped is not compared.
bool CChattingLinkInfo::SameAs(const CChattingLinkInfo& o) const {
    if (m_list != o.m_list || m_ownerId != o.m_ownerId || m_row != o.m_row || m_count != o.m_count) return false;
    for (int i = 0; i < kMaxLinks; ++i) {
        if (!(m_first[i] == o.m_first[i]) || m_secondLine[i] != o.m_secondLine[i] || !(m_second[i] == o.m_second[i]) ||
            m_kinds[i] != o.m_kinds[i])
            return false;
        const ItemLink &a = m_items[i], &b = o.m_items[i];
        if (a.kind != b.kind || a.start != b.start || a.end != b.end || !SameItem(a.item, b.item)) return false;
        if (!SameQuest(m_quests[i], o.m_quests[i]) || !SameQuest(m_thirds[i], o.m_thirds[i])) return false;
    }
    return true;
}

// Fill the record first, since equality is tested only at this moment. A result of 0 also covers
// null and a pointer the list already holds; in the latter case the list still owns it.
int RegisterLinkInfo(CChattingLinkInfo* record) {
    if (!record) return 0;
    auto& records = Registry();
    for (const CChattingLinkInfo* known : records)
        if (known == record || known->SameAs(*record)) return 0;
    records.push_back(record);
    return 1;
}

// Every pointer to a registered record dangles after this call.
void DeleteAllLinkInfos() {
    auto& records = Registry();
    for (CChattingLinkInfo* record : records) delete record;
    records.clear();
}

// Compares addresses and never reads the record, so the pointer need not lead to a live one.
bool IsLinkInfoRegistered(const CChattingLinkInfo* record) {
    const auto& records = Registry();
    return std::find(records.begin(), records.end(), record) != records.end();
}

size_t RegisteredLinkInfoCount() { return Registry().size(); }

void CChattingLinkInfo::ShiftLinks(const uint8_t* kinds, int count, uint16_t shift) {
    if (!kinds) return;
    auto move = [shift](uint16_t& start, uint16_t& end) {
        start = uint16_t(start + shift);
        end = uint16_t(end + shift);
    };
    for (int i = 0; i < count && i < kMaxLinks; ++i) {
        // The caller's kinds array chooses the record, not m_kinds, and must hold count entries,
        // or three if count is larger. With a shift of 5, offsets 10 to 18 become 15 to 23.
        switch (kinds[i]) {
        case kItem: move(m_items[i].start, m_items[i].end); break;
        case kQuest: move(m_quests[i].start, m_quests[i].end); break;
        case kThird: move(m_thirds[i].start, m_thirds[i].end); break;
        default: break;
        }
    }
}
