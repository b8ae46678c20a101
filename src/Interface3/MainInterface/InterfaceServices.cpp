#include "Interface3/MainInterface/InterfaceServices.h"

#include "app/GameClientManager.h"
#include "platform/gfx/RenderDevice.h"

#include "platform/FileSystem.h"
#include "platform/FileTree.h"

#include <vector>

int CUITextureMgr::LoadSkillIcons(const std::string& folder) {
    m_skillIconFolder = folder;
    std::vector<std::string> files;
    m_skillIconCount = plat::ListFilesRecursive(plat::ResolvePath(folder), files) ? int(files.size()) : 0;
    return m_skillIconCount;
}

CUITextureMgr::~CUITextureMgr() {
    for (auto& [id, texture] : m_images)
        if (texture) texture->Release();
}

bool CUITextureMgr::RegisterImage(int id, gfx::Texture* texture) {
    if (!texture || m_images.count(id)) return false;
    texture->AddRef();
    m_images.emplace(id, texture);
    return true;
}

gfx::Texture* CUITextureMgr::GetImageTexture(int id) const {
    auto it = m_images.find(id);
    return it == m_images.end() ? nullptr : it->second;
}

void SnapToScreenEdges(int& x, int& y, int width, int height) {
    const int W = g_ScreenWidth, H = g_ScreenHeight;
    if (x < 10) x = 0;
    if (x + width > W - 10) x = W - width;
    if (y < 10) y = 0;
    if (y + height > H - 10) y = H - height;
}
