#pragma once
// The item manager: owns the item script manager, the static data of every item type, for the
// whole run. Callers test that both exist.
#include "app/base/Singleton.h"

#include <memory>
#include <string>

class CItemScriptManager;
class CPlayerClassDamageTable;
class CItemFishingTable;

class NuvorItemManager : public Singleton<NuvorItemManager> {
public:
    // Builds the item script manager from rootFolder + "\data" and the service code, then the
    // class damage and fishing tables of the same folder.
    NuvorItemManager(const std::string& rootFolder, int serviceCode);
    virtual ~NuvorItemManager();

    CItemScriptManager* GetItemScriptManager() const { return m_scripts.get(); }
    // The per-class weapon and defence values, and the fishing baits and rewards.
    const CPlayerClassDamageTable* GetClassDamageTable() const { return m_classDamage.get(); }
    const CItemFishingTable* GetFishingTable() const { return m_fishing.get(); }

private:
    std::unique_ptr<CItemScriptManager> m_scripts;
    std::unique_ptr<CPlayerClassDamageTable> m_classDamage;
    std::unique_ptr<CItemFishingTable> m_fishing;
};

// The item script manager of the item manager; null while either does not exist.
CItemScriptManager* GetItemScriptManager();
