#include "Interface3/MainInterface/InterfaceServices.h"

#include "platform/FileSystem.h"
#include "platform/FileTree.h"

#include <vector>

int CUITextureMgr::LoadSkillIcons(const std::string& folder) {
    m_skillIconFolder = folder;
    std::vector<std::string> files;
    m_skillIconCount = plat::ListFilesRecursive(plat::ResolvePath(folder), files) ? int(files.size()) : 0;
    return m_skillIconCount;
}
