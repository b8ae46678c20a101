/*
 * Loads the style table and answers lookups on it by item type and position. Load splits the
 * enabled rows into a map of typed rows and a list of rows whose item type is 0 and sorts both by
 * ID, so an index given to a getter is a place in ID order, not an ID. Race and pet values take
 * two steps: a code is turned into a column number, then that column is read from the row. The
 * name, price and value getters answer a missing row with empty text or 0.
 */
#include "tables/StyleShopMgr.h"

#include "tables/RuleTableSchemas.h"

#include "EntityManager/EntityScriptManager.h"

#include <algorithm>

namespace {

// Value column of a character-type code, -1 when the code has none.
int RaceColumn(uint32_t code) {
    // Codes are matched whole, so one that differs in a single bit gives -1. The result indexes
    // StyleRecord::values directly, so the numbers must keep the order of the value columns:
    // 0x170280 gives 2, the third value.
    switch (code) {
        case 0x170180: return 0;   // Human_Man
        case 0x170100: return 1;   // Human_Woman
        case 0x170280: return 2;   // Elf_Man
        case 0x170200: return 3;   // Elf_Woman
        case 0x170480: return 4;   // HalfElf_Man
        case 0x170400: return 5;   // HalfElf_Woman
        case 0x170880: return 6;   // Dan_Man
        case 0x170800: return 7;   // Dan_Woman
        case 0x178080: return 8;   // Dekan_Man
        case 0x178000: return 9;   // Dekan_Woman
        case 0x171080: return 10;  // Giant_Man
        case 0x171000: return 11;  // Giant_Woman
        case 0x172080: return 12;  // DarkElf_Man
        case 0x172000: return 13;  // DarkElf_Woman
        case 0x174020: return 14;  // Trinit_Mer
        case 0x174040: return 15;  // Trinit_Rumir
        case 0x174060: return 16;  // Trinit_Noir
        default: return -1;
    }
}

// Two negative results keep apart a pet kind without a value column, whose price can still be
// asked, and a kind that is no pet at all. Neither is a valid index, so callers test before they
// read a value.
constexpr int kNotPet = -2;
constexpr int kNoPetColumn = -1;

// Value column of a pet kind; kNoPetColumn for a pet kind without one, kNotPet for other kinds.
int PetColumn(int petKind) {
    // The pet columns follow the 17 race columns in the same array, so kind 247 gives 17 + 1 = 18.
    const int pet = StyleRecord::kFirstPetValue;
    switch (petKind) {
        case 66: return pet + 0;                       // Pet_Speed
        case 67: case 247: return pet + 1;             // Pet_Strength
        case 68: return pet + 2;                       // Pet_Teleport
        case 93: return pet + 3;                       // Pet_PickUP
        case 121: case 245: return pet + 4;            // Pet_Critical
        case 122: case 249: return pet + 5;            // Pet_Damage
        case 123: case 248: return pet + 6;            // Pet_Attack
        case 148: return pet + 7;                      // Pet_Healing
        case 149: case 150: return pet + 8;            // Pet_Stat
        case 151: case 152: case 246: case 274: return kNoPetColumn;
        default:
            if ((petKind >= 188 && petKind <= 193) || (petKind >= 257 && petKind <= 261)) return kNoPetColumn;
            return kNotPet;
    }
}

bool ById(const StyleRecord& a, const StyleRecord& b) { return a.id < b.id; }

}  // namespace

// The scripts are borrowed: the manager does not delete them, so they must outlive its race
// lookups.
CStyleShopMgr::CStyleShopMgr(const EntityScriptManager* scripts) : m_scripts(scripts) {}

CStyleShopMgr::~CStyleShopMgr() = default;

bool CStyleShopMgr::Load(const char* path) {
    // Emptied before the file is touched, so a failed load leaves no rows of an earlier file
    // behind.
    m_typedStyles.clear();
    m_untypedStyles.clear();
    m_typedStyleCount = m_untypedStyleCount = 0;

    CStyleRecordTable table;
    if (!path || table.LoadFileByRecord(path) == 0) return false;

    const TableLayout& layout = table.Layout();
    // Columns are looked up by name once, before the loop, to spare a name search for each cell.
    const int disable = layout.FieldIndex("Disable"), id = layout.FieldIndex("ID"), name = layout.FieldIndex("Name"),
              korName = layout.FieldIndex("KorName"), itemType = layout.FieldIndex("ItemType"),
              price = layout.FieldIndex("Price"), firstValue = layout.FieldIndex("Human_Man");
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        StyleRecord row;
        row.disable = uint8_t(table.GetInt(i, disable));
        // Disabled rows are dropped here, so they take up no index and appear in neither count.
        if (row.disable != 0) continue;
        row.id = int32_t(table.GetInt(i, id));
        row.name = std::string(table.GetText(i, name));
        row.korName = std::string(table.GetText(i, korName));
        row.itemType = int32_t(table.GetInt(i, itemType));
        row.price = int32_t(table.GetInt(i, price));
        // Only the first value column is found by name; the other 25 are taken as the fields right
        // after it, so the layout must keep them together and in order.
        for (int v = 0; v < StyleRecord::kValueCount; ++v) row.values[v] = int32_t(table.GetInt(i, firstValue + v));
        if (row.itemType != 0) {
            m_typedStyles[row.itemType].push_back(std::move(row));
            ++m_typedStyleCount;
        } else {
            m_untypedStyles.push_back(std::move(row));
            ++m_untypedStyleCount;
        }
    }
    // The sort is stable, so rows with equal IDs keep their file order and an index means the same
    // row after each load of the same file.
    std::stable_sort(m_untypedStyles.begin(), m_untypedStyles.end(), ById);
    for (auto& [type, rows] : m_typedStyles) std::stable_sort(rows.begin(), rows.end(), ById);
    return true;
}

int CStyleShopMgr::GetStyleCount(int type) {
    // A negative type is never a type: it would otherwise be filed as a new empty one.
    if (type < 0 || type > int(m_typedStyles.size()) - 1) return -1;
    // A type within the range that has no rows is filed empty: the number of types grows by one.
    return int(m_typedStyles[type].size());
}

// Uses find instead of operator[], so a lookup does not add an empty type. The pointer leads into
// the stored vector and must not be kept across a Load.
const StyleRecord* CStyleShopMgr::FindRow(int type, int index) const {
    auto it = m_typedStyles.find(type);
    if (it == m_typedStyles.end() || index < 0 || size_t(index) >= it->second.size()) return nullptr;
    return &it->second[size_t(index)];
}

const StyleRecord* CStyleShopMgr::FindUntypedRow(int index) const {
    return index >= 0 && size_t(index) < m_untypedStyles.size() ? &m_untypedStyles[size_t(index)] : nullptr;
}

bool CStyleShopMgr::GetStyleRecord(int type, int index, StyleRecord& out) const {
    // Reset first, so nothing of the caller's earlier row survives a miss. The ID then needs its
    // own -1, because a default row has ID 0.
    out = StyleRecord();
    if (const StyleRecord* row = FindRow(type, index)) {
        out = *row;
        return true;
    }
    out.id = -1;
    return false;
}

std::string CStyleShopMgr::GetStyleName(int type, int index) const {
    const StyleRecord* row = FindRow(type, index);
    // The text comes from korName, not from name.
    return row ? row->korName : std::string();
}

int64_t CStyleShopMgr::GetStylePrice(int type, int index) const {
    const StyleRecord* row = FindRow(type, index);
    return row ? int64_t(row->price) : 0;
}

int CStyleShopMgr::RaceValueOf(const StyleRecord& row, uint32_t playerTypeWord) const {
    if (!m_scripts) return 0;
    // The player script's "Race" value is the character-type code.
    const auto* player = dynamic_cast<const CPlayerScript*>(m_scripts->FindScript(playerTypeWord));
    // The cast gives null both for a script that was not found and for one of another class;
    // either way the value is 0.
    if (!player) return 0;
    const int column = RaceColumn(uint32_t(player->Race));
    return column < 0 ? 0 : row.values[column];
}

int CStyleShopMgr::GetRaceValue(uint32_t playerTypeWord, int type, int index) const {
    if (!m_scripts) return 0;
    const StyleRecord* row = FindRow(type, index);
    return row ? RaceValueOf(*row, playerTypeWord) : 0;
}

int CStyleShopMgr::GetPetValue(int petKind, int type, int index) const {
    const int column = PetColumn(petKind);
    if (!m_scripts || column == kNotPet) return 0;
    const StyleRecord* row = FindRow(type, index);
    // A pet kind without a column, such as 151, gives 0 here, which a caller cannot tell from a
    // stored 0.
    return row && column >= 0 ? row->values[column] : 0;
}

int64_t CStyleShopMgr::GetPetStylePrice(int petKind, int type, int index) const {
    // Only kNotPet is refused: kind 151 has no value column but still gets the row's price, while
    // kind 5 gets 0.
    if (!m_scripts || PetColumn(petKind) == kNotPet) return 0;
    const StyleRecord* row = FindRow(type, index);
    return row ? int64_t(row->price) : 0;
}

int CStyleShopMgr::GetUntypedRaceValue(uint32_t playerTypeWord, int index) const {
    const StyleRecord* row = FindUntypedRow(index);
    return row ? RaceValueOf(*row, playerTypeWord) : 0;
}

// Works without scripts, unlike GetPetStylePrice.
int64_t CStyleShopMgr::GetUntypedStylePrice(int index) const {
    const StyleRecord* row = FindUntypedRow(index);
    return row ? int64_t(row->price) : 0;
}

std::string CStyleShopMgr::GetUntypedStyleName(int index) const {
    const StyleRecord* row = FindUntypedRow(index);
    return row ? row->korName : std::string();
}

int CStyleShopMgr::GetTypeIndex(int type) {
    switch (type) {
        case 1: case 5: case 6: case 7: return 0;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        default: return -1;
    }
}

int CStyleShopMgr::GetPetStyleIndex(int petKind) {
    // This numbering is separate from the columns of PetColumn: kind 247 is slot 15 here but
    // column 18 there. Kind 66 falls to the default, so 0 stands both for it and for a kind that
    // is not listed.
    switch (petKind) {
        case 67: return 1;
        case 68: return 2;
        case 93: return 3;
        case 121: return 4;
        case 122: return 5;
        case 123: return 6;
        case 148: return 7;
        case 149: case 150: return 8;
        case 151: return 9;
        case 152: return 10;
        case 188: return 11;
        case 189: return 12;
        case 245: return 13;
        case 246: return 14;
        case 247: return 15;
        case 248: return 16;
        case 249: return 17;
        case 190: return 18;
        case 257: return 19;
        case 258: return 20;
        case 259: return 21;
        case 260: return 22;
        case 261: return 23;
        case 274: return 24;
        default: return 0;
    }
}
