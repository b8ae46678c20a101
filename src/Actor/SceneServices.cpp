#include "Actor/SceneServices.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "platform/Sound.h"
#include "tables/MonsterSoundTable.h"

KavelSoundScriptManager::KavelSoundScriptManager() = default;
KavelSoundScriptManager::~KavelSoundScriptManager() = default;

std::string DescribeSound() {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    const KavelSoundScriptManager* scripts = KavelSoundScriptManager::GetInstance();
    const CMonsterSoundTable* monsters = scripts ? scripts->GetMonsterSoundTable() : nullptr;
    std::string output = "off";
    if (sound && sound->IsEnabled() && sound->Device()) output = sound->Device()->IsSilent() ? "silent" : "OpenAL";
    return "sound: " + output + " output, " +
           std::to_string(sound ? sound->GetInterfaceTable().size() : 0) + " interface samples, " +
           std::to_string(sound ? sound->GetEntitySampleCount() : 0) + " entity samples in " +
           std::to_string(sound ? sound->GetFolderTableCount() : 0) + " folders, " +
           std::to_string(sound ? sound->GetStreamCount() : 0) + " music streams, " +
           std::to_string(monsters ? monsters->Size() : 0) + " monster sounds";
}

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
