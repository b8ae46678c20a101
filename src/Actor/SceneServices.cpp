#include "Actor/SceneServices.h"

bool KavelSoundScriptManager::Init(const std::string& dataFolder) {
    m_dataFolder = dataFolder;
    return !m_dataFolder.empty();
}
