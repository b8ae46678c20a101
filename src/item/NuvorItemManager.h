#pragma once
// The item manager: owns the item script manager, the static data of every item type, for the
// whole run. Callers test that both exist.
#include "app/base/Singleton.h"

#include <memory>
#include <string>

class CItemScriptManager;

class NuvorItemManager : public Singleton<NuvorItemManager> {
public:
    // Builds the item script manager from rootFolder + "\data" and the service code.
    NuvorItemManager(const std::string& rootFolder, int serviceCode);
    virtual ~NuvorItemManager();

    CItemScriptManager* GetItemScriptManager() const { return m_scripts.get(); }

private:
    std::unique_ptr<CItemScriptManager> m_scripts;
};

// The item script manager of the item manager; null while either does not exist.
CItemScriptManager* GetItemScriptManager();
