#include "Actor/SceneServices.h"

#include "tables/MonsterSoundTable.h"

KavelSoundScriptManager::KavelSoundScriptManager() = default;
KavelSoundScriptManager::~KavelSoundScriptManager() = default;

bool KavelSoundScriptManager::Init(const std::string& dataFolder) {
    m_dataFolder = dataFolder;
    m_table = std::make_unique<CMonsterSoundTable>(dataFolder);
    return true;
}

bool PhysicsClass::SnapToGround(const EntityKey& key, Vector3& position, Vector3* normal, float probeHeight) {
    // No collision ground is loaded by this client yet: the position stays where the server put it.
    (void)key;
    (void)position;
    (void)normal;
    (void)probeHeight;
    return false;
}
