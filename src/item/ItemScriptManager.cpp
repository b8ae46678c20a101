/*
 * Loads the item tables once, in the constructor, and afterwards answers lookups from memory. Each
 * enabled record that yields a script goes through AddScript into m_scripts, which owns it, and
 * some kinds are also entered in side collections that only point to the same script. Recipe,
 * reward, mall and begin-item records are kept as raw byte copies. The load order matters, since a
 * later script replaces an earlier one of the same type and the default attack speed is read from
 * a weapon just loaded. The last functions decode single fields out of the upgrade tables' rows.
 */
#include "item/ItemScriptManager.h"

#include "app/state/DeveloperTrace.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptRecords.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"

#include <cstdio>
#include <algorithm>

namespace {

// The layout is held as a function, so it is only asked for when its table is loaded.
struct ItemTableFile {
    const char* fileName;
    ItemTableKind kind;
    const TableLayout& (*layout)();
};

const ItemTableFile& TableOf(ItemTableKind kind) {
    static const ItemTableFile files[] = {
        {"ItemWeapon.bin", ItemTableKind::Weapon, ItemWeaponTableLayout},
        {"ItemArmor.bin", ItemTableKind::Armor, ItemArmorTableLayout},
        {"ItemShield.bin", ItemTableKind::Shield, ItemShieldTableLayout},
        {"ItemAccessory.bin", ItemTableKind::Accessory, ItemAccessoryTableLayout},
        {"ItemPotion.bin", ItemTableKind::Potion, ItemPotionTableLayout},
        {"ItemEtc.bin", ItemTableKind::Etc, ItemEtcTableLayout},
        {"ItemOption.bin", ItemTableKind::Option, ItemOptionTableLayout},
        {"ItemScroll.bin", ItemTableKind::Scroll, ItemScrollTableLayout},
        {"ItemQuest.bin", ItemTableKind::Quest, ItemQuestTableLayout},
        {"ItemSiege.bin", ItemTableKind::Siege, ItemSiegeTableLayout},
        {"ItemRiding.bin", ItemTableKind::Riding, ItemRidingTableLayout},
        {"ItemReset.bin", ItemTableKind::Reset, ItemResetTableLayout},
        {"ItemPet.bin", ItemTableKind::Pet, ItemPetTableLayout},
        {"ItemFish.bin", ItemTableKind::Fish, ItemFishTableLayout},
        {"ItemCostume.bin", ItemTableKind::Costume, ItemCostumeTableLayout},
        {"Itembuffscroll.bin", ItemTableKind::BuffScroll, ItemBuffScrollTableLayout},
        {"ItemCharm.bin", ItemTableKind::Charm, ItemCharmTableLayout},
        {"ItemRecipe.bin", ItemTableKind::Recipe, ItemRecipeTableLayout},
        {"ItemSocket.bin", ItemTableKind::Socket, ItemSocketTableLayout},
        {"ItemRandombox.bin", ItemTableKind::RandomBox, ItemRandomBoxTableLayout},
    };
    for (const ItemTableFile& file : files)
        if (file.kind == kind) return file;
    // A kind without a row gets the weapon row, so a new table kind needs its own entry above.
    return files[0];
}

// The recipe list of an ItemRecipe record's "ItemType"; 0 for a kind that has none.
int RecipeListOf(int itemType) {
    // Each list number given here is also created up front in the manager's constructor; a new one
    // belongs in both places.
    switch (itemType) {
        case 168: return 1;
        case 169: return 2;
        case 170: return 3;
        case 183: return 10;
        case 202: return 11;
        default: return 0;
    }
}

constexpr int kDefaultAttackSpeedItem = 0x280065;
constexpr int kEtcSideKind = 108;
// Number of leading bytes of a display name that FindByDisplayName compares.
constexpr size_t kDisplayNameCompare = 50;

}  // namespace

const char* CItemScriptManager::CharmFileName(int serviceCode) {
    switch (serviceCode) {
        case 10:
        case 11:
        case 13: return "ItemCharm_h.bin";
        case 12: return "ItemCharm_a.bin";
        default: return "ItemCharm.bin";
    }
}

CItemScriptManager::CItemScriptManager(const std::string& dataFolder, int serviceCode) : m_dataFolder(dataFolder) {
    // Indexing creates the empty lists, so GetRecipeList answers an empty list and not null for
    // these kinds even when no recipe record was read.
    for (int kind : {1, 2, 3, 10, 11}) m_recipeLists[kind];
    LoadItemTable(nullptr, ItemTableKind::Weapon, true);
    // Needs the weapon table loaded above; without this item the default speed is 0.
    const CItemScript* speedItem = Find(kDefaultAttackSpeedItem);
    m_defaultAttackSpeed = speedItem ? speedItem->GetAttribute(IAT_ATTACK_SPEED) : 0;
    LoadItemTable(nullptr, ItemTableKind::Armor, true);
    LoadItemTable(nullptr, ItemTableKind::Shield, true);
    LoadItemTable(nullptr, ItemTableKind::Accessory, false);
    LoadItemTable(nullptr, ItemTableKind::Potion, false);
    LoadItemTable(nullptr, ItemTableKind::Etc, false);
    LoadEtcDetails("ItemEtcDetails.bin");
    for (ItemTableKind kind : {ItemTableKind::Option, ItemTableKind::Scroll, ItemTableKind::Quest,
                               ItemTableKind::Siege, ItemTableKind::Riding, ItemTableKind::Reset, ItemTableKind::Pet,
                               ItemTableKind::Fish, ItemTableKind::Costume, ItemTableKind::BuffScroll})
        LoadItemTable(nullptr, kind, false);
    // Charms are the one item table whose file name depends on the service code, so the name is
    // passed in instead of taken from TableOf.
    LoadItemTable(CharmFileName(serviceCode), ItemTableKind::Charm, false);
    LoadItemTable(nullptr, ItemTableKind::Recipe, false);
    LoadRawList("RewardItem.bin", RewardItemTableLayout(), m_rewardItems);
    LoadRawList("ItemMall.bin", ItemMallTableLayout(), m_mallItems);
    LoadItemTable(nullptr, ItemTableKind::Socket, false);
    LoadRawList("BeginItem.bin", BeginItemTableLayout(), m_beginItems);
    // Coming after most tables, the money script replaces any script they gave for its type; only
    // the random boxes are loaded later.
    AddScript(MakeMoneyScript());
    // The achievements, titles, upgrade and event tables are required (a missing file ends the
    // client); the honour drops and the status exchange leave their manager empty when missing.
    m_achieveTitles.Load(dataFolder);
    m_honorDrops.Load(dataFolder.c_str());
    RequireTable(m_growth.Load(dataFolder), dataFolder, CSpiritWeaponGrowthTable::kFileName);
    RequireTable(m_transition.Load(dataFolder), dataFolder, CWeaponTransitionTable::kFileName);
    RequireTable(m_evolution.Load(dataFolder), dataFolder, CWeaponEvolutionTable::kFileName);
    RequireTable(m_attendance.Load(dataFolder), dataFolder, CAttendanceTable::kFileName);
    RequireTable(m_luckyNumbers.Load(dataFolder), dataFolder, CLuckyNumberTable::kFileName);
    RequireTable(m_transcendence.Load(dataFolder), dataFolder, CTranscendenceRecipeTable::kFileName);
    m_statExchange.Load(dataFolder);
    LoadItemTable(nullptr, ItemTableKind::RandomBox, false);
}

CItemScriptManager::~CItemScriptManager() {
    // m_scripts holds plain pointers, so they are deleted here, through the virtual destructor.
    // The side collections point to the same scripts and must not delete them. Scripts replaced in
    // AddScript are no longer in this map.
    for (auto& [type, script] : m_scripts) delete script;
}

// Builds the path, loads the table and traces the record count. A failed load is reported by the
// result alone: the loaders in this class ignore it and go on with as many records as the table
// then counts, so a table without records just adds nothing.
bool CItemScriptManager::ReadTable(CSchemaTable& table, const char* fileName, bool serviceVariant) const {
    const std::string path = m_dataFolder + "\\" + fileName;
    const int result = serviceVariant ? table.LoadServiceFile(path.c_str()) : table.Load(path.c_str(), -1);
    char line[192];
    std::snprintf(line, sizeof line, "item table %s: %d records%s", fileName, table.GetRecordCount(),
                  result ? "" : ", not read whole");
    DeveloperTrace(line);
    return result != 0;
}

void CItemScriptManager::AddScript(CItemScript* script) {
    // When the type is already present, emplace changes nothing and at points to the existing
    // entry.
    auto [at, inserted] = m_scripts.emplace(script->type, script);
    if (inserted) return;
    // The later record wins; the earlier script stays alive for the side collections that hold it.
    m_replacedScripts.emplace_back(at->second);
    at->second = script;
}

// A null fileName means the kind's usual file. serviceVariant chooses how ReadTable loads it and
// is set for weapons, armor and shields.
void CItemScriptManager::LoadItemTable(const char* fileName, ItemTableKind kind, bool serviceVariant) {
    const ItemTableFile& file = TableOf(kind);
    CSchemaTable table(file.layout());
    ReadTable(table, fileName ? fileName : file.fileName, serviceVariant);
    const ItemTableReader reader(kind, table);
    for (int i = 0; i < reader.GetRecordCount(); ++i) {
        if (reader.IsDisabled(i)) continue;
        CItemScript* script = reader.MakeScript(i);
        if (!script) continue;
        // Ownership passes to the manager here, before any side collection gets the pointer.
        AddScript(script);
        const int itemKind = int(reader.IntOf(i, {"ItemType", "nItemType"}));
        switch (kind) {
            case ItemTableKind::Etc:
                if (itemKind == kEtcSideKind) m_etcKind108Scripts[script->type] = script;
                break;
            // The list keeps a script for each record, so if two records share a type, the
            // replaced one stays listed beside the one Find returns.
            case ItemTableKind::Reset: m_resetScriptsByKind[itemKind].push_back(script); break;
            case ItemTableKind::Fish: m_fishScripts[script->type] = script; break;
            case ItemTableKind::Costume: m_costumeScripts[script->type] = script; break;
            case ItemTableKind::Recipe:
                // List 0 counts as false, so a recipe of another kind still gets its script but
                // enters no list. Kind 183, for instance, goes to list 10.
                if (const int list = RecipeListOf(itemKind)) {
                    // The table ends with this call, so the record's bytes are copied and no
                    // pointer into it is kept.
                    const uint8_t* record = table.GetRecord(i);
                    m_recipeLists[list].emplace_back(record, record + table.GetRecordSize());
                }
                break;
            default: break;
        }
    }
}

void CItemScriptManager::LoadEtcDetails(const char* fileName) {
    CSchemaTable table(ItemEtcDetailsTableLayout());
    ReadTable(table, fileName, false);
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        std::unique_ptr<EtcItemDetails> details(MakeEtcItemDetails(table, i));
        // std::move only makes a reference here, so the key can still be read from details in the
        // same call. A repeated id leaves the stored entry as it is, the reverse of AddScript, and
        // the new object is freed.
        if (details) m_etcDetails.emplace(details->etcItemId, std::move(details));  // the first of an id stays
    }
}

// Copies every record whole and in file order, with no check for disabled ones, and appends to
// what the list already holds.
void CItemScriptManager::LoadRawList(const char* fileName, const TableLayout& layout, RawRecordList& list) {
    CSchemaTable table(layout);
    ReadTable(table, fileName, false);
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        const uint8_t* record = table.GetRecord(i);
        list.emplace_back(record, record + table.GetRecordSize());
    }
}

// The manager keeps ownership of the script it returns; null means no script has this type. The
// constructor already uses this while tables are still being loaded.
CItemScript* CItemScriptManager::Find(int itemType) const {
    auto at = m_scripts.find(itemType);
    return at == m_scripts.end() ? nullptr : at->second;
}

CItemScript* CItemScriptManager::FindByDisplayName(std::string_view name) const {
    // Both names are cut to 50 bytes before the comparison, so a longer name also finds a script
    // that differs only after that point. The first match in the map's order is returned, at the
    // cost of walking all scripts for a name not found.
    const std::string_view wanted = name.substr(0, std::min(name.size(), kDisplayNameCompare));
    for (const auto& [type, script] : m_scripts) {
        std::string_view shown = script->displayName;
        shown = shown.substr(0, std::min(shown.size(), kDisplayNameCompare));
        if (shown == wanted) return script;
    }
    return nullptr;
}

EtcItemDetails* CItemScriptManager::GetEtcDetails(int etcItemId) const {
    auto at = m_etcDetails.find(etcItemId);
    return at == m_etcDetails.end() ? nullptr : at->second.get();
}

const CItemScriptManager::RawRecordList* CItemScriptManager::GetRecipeList(int kind) const {
    auto at = m_recipeLists.find(kind);
    return at == m_recipeLists.end() ? nullptr : &at->second;
}

const std::vector<CItemScript*>* CItemScriptManager::GetResetScripts(int kind) const {
    // Unlike the recipe lists, these are not created up front, so a kind without any reset script
    // answers null.
    auto at = m_resetScriptsByKind.find(kind);
    return at == m_resetScriptsByKind.end() ? nullptr : &at->second;
}

namespace {
int32_t RowI32(const uint8_t* row, size_t at) {
    // Puts the value together byte by byte, lowest first, so the row needs no alignment: 10 27 00
    // 00 in hex gives 10000. Widening to uint32_t before the shift keeps a high top byte from
    // overflowing int. The caller must make sure that four bytes exist from at on.
    return int32_t(uint32_t(row[at]) | uint32_t(row[at + 1]) << 8 | uint32_t(row[at + 2]) << 16 | uint32_t(row[at + 3]) << 24);
}
}  // namespace

int CItemScriptManager::FindGrowthLimit(int materialClass, int levelGap) const {
    const uint8_t* row = m_growth.Find(materialClass, levelGap);
    // A missing row and a stored 0 give the same answer.
    return row ? RowI32(row, 16) : 0;  // SuccessRate
}

int64_t CItemScriptManager::FindCopyCost(int weaponType) const {
    const uint8_t* row = m_transition.Find(weaponType);
    if (!row) return 0;
    // Joins the low half at 16 and the high half at 20. The step through uint32_t stops sign
    // extension: a low half of FFFFFFFF with a high half of 0 gives 4294967295, where a direct
    // widening would fill the upper half with ones.
    return int64_t(uint64_t(uint32_t(RowI32(row, 16))) | uint64_t(uint32_t(RowI32(row, 20))) << 32);  // Cost_Cron
}

// needReinforce is written only when a row is found; on false the caller's value is left as it
// was.
bool CItemScriptManager::FindEvolution(int spiritWeapon, uint32_t materialWeapon, int& needReinforce) const {
    const uint8_t* row = m_evolution.Find(spiritWeapon, materialWeapon);
    if (!row) return false;
    needReinforce = RowI32(row, 20);  // NeedReinforce
    return true;
}
