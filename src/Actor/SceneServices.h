#pragma once
// Scene and movement services created at start-up: physics, the circumstances handler, snapshots,
// transformed actor instances and the sound scripts.
#include "Actor/Physics.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <memory>
#include <string>

class CMonsterSoundTable;

class CCircumstancesHandler : public Singleton<CCircumstancesHandler> {
public:
    CCircumstancesHandler() = default;
    virtual ~CCircumstancesHandler() = default;
};

class CSnapShot : public Singleton<CSnapShot> {
public:
    CSnapShot() = default;
    virtual ~CSnapShot() = default;
};


// One line on the sound system and the sound scripts for the developer trace: the output, the
// samples and streams filed, the monster sounds.
std::string DescribeSound();

// Owns the monster-sound table from start-up to shutdown.
class KavelSoundScriptManager : public Singleton<KavelSoundScriptManager> {
public:
    KavelSoundScriptManager();
    virtual ~KavelSoundScriptManager();
    // Loads the table from the data folder (the data root followed by "\\data").
    bool Init(const std::string& dataFolder);
    const std::string& GetDataFolder() const { return m_dataFolder; }
    // Null before Init.
    const CMonsterSoundTable* GetMonsterSoundTable() const { return m_table.get(); }

private:
    std::string m_dataFolder;
    std::unique_ptr<CMonsterSoundTable> m_table;
};
