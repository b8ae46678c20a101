#include "item/NuvorItemManager.h"

#include "item/ItemScriptManager.h"
#include "tables/ItemClassTables.h"
#include "tables/ItemFishingTable.h"

NuvorItemManager::NuvorItemManager(const std::string& rootFolder, int serviceCode)
    : m_scripts(std::make_unique<CItemScriptManager>(rootFolder + "\\data", serviceCode)),
      m_classDamage(std::make_unique<CPlayerClassDamageTable>(rootFolder + "\\data")),
      m_fishing(std::make_unique<CItemFishingTable>()) {
    m_fishing->Load((rootFolder + "\\data").c_str(), m_scripts.get(), CItemFishingTable::kAll);
}

NuvorItemManager::~NuvorItemManager() = default;

CItemScriptManager* GetItemScriptManager() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->GetItemScriptManager() : nullptr;
}
