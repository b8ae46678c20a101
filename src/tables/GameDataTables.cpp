#include "tables/GameDataTables.h"

#include "app/state/DeveloperTrace.h"
#include "tables/DataTableSchemas.h"

#include <strings.h>

#include <cstdio>

const std::vector<CGameDataTables::Entry>& CGameDataTables::Entries() {
    // The effect and far-ambient-sound tables are the effect catalogue's own reading, the item tables and
    // the item data tables the item script manager's.
    static const std::vector<Entry> entries = {
        {"Monster.bin", MonsterTableLayout, LoadKind::ServiceFileByRecord},
        {"indunMonster.bin", IndunMonsterTableLayout, LoadKind::ServiceFileByRecord},
        {"NPC.bin", NpcTableLayout, LoadKind::ServiceFileByRecord},
        {"Portal.bin", PortalTableLayout, LoadKind::ServiceFileByRecord},
        {"Statue.bin", StatueTableLayout, LoadKind::ServiceFileByRecord},
        {"SiegeNpcGuard.bin", SiegeNpcGuardTableLayout, LoadKind::ServiceFile},
        {"CraftResource.bin", CraftResourceTableLayout, LoadKind::ServiceFile},
        {"MagicBox.bin", MagicBoxTableLayout, LoadKind::ServiceFile},
        {"EtcSound.bin", EtcSoundTableLayout, LoadKind::FileByRecord},
        {"Trigger.bin", TriggerTableLayout, LoadKind::FileByRecord},
        {"Trap.bin", TrapTableLayout, LoadKind::File},
        {"BillboardLodData.bin", BillboardLodDataTableLayout, LoadKind::File},
        {"SiegeWeapon.bin", SiegeWeaponTableLayout, LoadKind::File},
        {"SiegeBuilding.bin", SiegeBuildingTableLayout, LoadKind::File},
        {"MagicDoor.bin", MagicDoorTableLayout, LoadKind::File},
        {"SkillSound.bin", SkillSoundTableLayout, LoadKind::FileByRecord},
        {"MinimapRegistDetail.bin", MinimapRegistDetailTableLayout, LoadKind::FileByRecord},
        {"ItemComPlusRate.bin", ItemComPlusRateTableLayout, LoadKind::File},
        {"ItemComGradeUp.bin", ItemComGradeUpTableLayout, LoadKind::File},
        {"ItemCom.bin", ItemComTableLayout, LoadKind::File},
        {"ItemCombination.bin", ItemCombinationTableLayout, LoadKind::ServiceFile},
        {"ItemSet.bin", ItemSetTableLayout, LoadKind::File},
        {"ItemSetAdvance.bin", ItemSetAdvanceTableLayout, LoadKind::File},
        {"IUpgrade.bin", IUpgradeTableLayout, LoadKind::ServiceFile},
        {"ItemOptionCombination.bin", ItemOptionCombinationTableLayout, LoadKind::ServiceFile},
        {"ItemEnchant.bin", ItemEnchantTableLayout, LoadKind::ServiceFile},
        {"RecipeList.bin", RecipeListTableLayout, LoadKind::ServiceFile},
        {"InitCreate.bin", InitCreateTableLayout, LoadKind::File},
        {"InitOption.bin", InitOptionTableLayout, LoadKind::File},
        {"InitLimitStatus.bin", InitLimitStatusTableLayout, LoadKind::File},
        {"InitItem.bin", InitItemTableLayout, LoadKind::File},
        {"ConquerorLevel.bin", ConquerorLevelTableLayout, LoadKind::File},
        {"Crime.bin", CrimeTableLayout, LoadKind::File},
        {"BlackPoint.bin", BlackPointTableLayout, LoadKind::File},
        {"PlayerClassDamage.bin", PlayerClassDamageTableLayout, LoadKind::Whole},
        {"GuildSkillBuyMoney.bin", GuildSkillBuyMoneyTableLayout, LoadKind::File},
        {"ItemTrade.bin", ItemTradeTableLayout, LoadKind::File},
        {"ItemTradeMall.bin", ItemTradeMallTableLayout, LoadKind::File},
        {"BankCost.bin", BankCostTableLayout, LoadKind::File},
        {"ItemFishingBait.bin", ItemFishingBaitTableLayout, LoadKind::File},
        {"ItemFishingReward.bin", ItemFishingRewardTableLayout, LoadKind::File},
        {"ItemFishingSpecialReward.bin", ItemFishingSpecialRewardTableLayout, LoadKind::File},
    };
    return entries;
}

CGameDataTables::Table CGameDataTables::ReadTable(const Entry& entry, const std::string& dataFolder) {
    auto schema = std::make_unique<CSchemaTable>(entry.layout());
    const std::string path = dataFolder + "\\" + entry.fileName;
    int result = 0;
    switch (entry.load) {
        case LoadKind::Whole: result = schema->Load(path.c_str(), -1); break;
        case LoadKind::File: result = schema->LoadFile(path.c_str()); break;
        case LoadKind::ServiceFile: result = schema->LoadServiceFile(path.c_str()); break;
        case LoadKind::ServiceFileByRecord: result = schema->LoadServiceFileByRecord(path.c_str()); break;
        case LoadKind::FileByRecord: result = schema->LoadFileByRecord(path.c_str()); break;
    }
    char line[192];
    std::snprintf(line, sizeof line, "table %s: %d records%s", entry.fileName, schema->GetRecordCount(),
                  result ? "" : ", not read whole");
    DeveloperTrace(line);
    return Table{&entry, std::move(schema), result != 0};
}

int CGameDataTables::Load(const std::string& dataFolder) {
    m_tables.clear();
    m_tables.reserve(Entries().size());
    int loaded = 0;
    for (const Entry& entry : Entries()) {
        m_tables.push_back(ReadTable(entry, dataFolder));
        loaded += m_tables.back().loaded ? 1 : 0;
    }
    return loaded;
}

int CGameDataTables::ReloadServiceTables(const std::string& dataFolder, std::string* failedFile) {
    int loaded = 0;
    for (const Entry& entry : Entries()) {
        if (entry.load != LoadKind::ServiceFile && entry.load != LoadKind::ServiceFileByRecord) continue;
        Table fresh = ReadTable(entry, dataFolder);
        if (fresh.loaded) ++loaded;
        else if (failedFile) *failedFile = entry.fileName;
        if (Table* kept = FindTable(entry.fileName)) *kept = std::move(fresh);
        else m_tables.push_back(std::move(fresh));
    }
    return loaded;
}

CGameDataTables::Table* CGameDataTables::FindTable(std::string_view fileName) {
    return const_cast<Table*>(static_cast<const CGameDataTables*>(this)->FindTable(fileName));
}

const CGameDataTables::Table* CGameDataTables::FindTable(std::string_view fileName) const {
    const std::string file = TableFileNameOf(std::string(fileName));
    for (const Table& table : m_tables)
        if (strcasecmp(table.entry->fileName, file.c_str()) == 0) return &table;
    return nullptr;
}

const CSchemaTable* CGameDataTables::Find(std::string_view fileName) const {
    const Table* table = FindTable(fileName);
    return table ? table->schema.get() : nullptr;
}

bool CGameDataTables::WasLoaded(std::string_view fileName) const {
    const Table* table = FindTable(fileName);
    return table && table->loaded;
}
