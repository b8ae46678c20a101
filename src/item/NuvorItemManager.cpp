#include "item/NuvorItemManager.h"

#include "item/ItemScriptManager.h"

NuvorItemManager::NuvorItemManager(const std::string& rootFolder, int serviceCode)
    : m_scripts(std::make_unique<CItemScriptManager>(rootFolder + "\\data", serviceCode)) {}

NuvorItemManager::~NuvorItemManager() = default;

CItemScriptManager* GetItemScriptManager() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->GetItemScriptManager() : nullptr;
}
