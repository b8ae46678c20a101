#include "Actor/SceneServices.h"

bool KavelSoundScriptManager::Init(const std::string& dataFolder) {
    m_dataFolder = dataFolder;
    return !m_dataFolder.empty();
}

bool PhysicsClass::SnapToGround(const EntityKey& key, Vector3& position, Vector3* normal, float probeHeight) {
    // No collision ground is loaded by this client yet: the position stays where the server put it.
    (void)key;
    (void)position;
    (void)normal;
    (void)probeHeight;
    return false;
}
