#include "action/ActionMaster.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "platform/FileSystem.h"

#include <vector>

void Kavel_ActionMasterExcuter_ExternModule::OnSoundCreate(void*, const char* sound) {
    if (!sound || !*sound) return;
    if (NuvorSoundSystem* system = NuvorSoundSystem::GetInstance()) system->PlaySound(sound, false, 0.0f);
}

CActionMaster* CActionMaster::GetOrCreate() {
    if (CActionMaster* master = GetInstance()) return master;
    return new CActionMaster();
}

bool CActionMaster::LoadCommands(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (plat::ReadWholeFile(path, bytes)) m_commandBytes = bytes.size();
    return false;
}
