#pragma once
// Services of the main interface created at start-up: the interface texture manager (with the skill
// icons), the tooltip box and the main interface's key map.
#include "app/base/Singleton.h"

#include <map>

namespace gfx { class Texture; }
#include <string>

// Keeps a window off the screen edges: within 10 pixels of an edge it snaps onto it.
void SnapToScreenEdges(int& x, int& y, int width, int height);

class CUITextureMgr : public Singleton<CUITextureMgr> {
public:
    CUITextureMgr() = default;
    virtual ~CUITextureMgr();
    // Files the skill icons of folder (ends with a separator); the number of icons found.
    int LoadSkillIcons(const std::string& folder);
    const std::string& GetSkillIconFolder() const { return m_skillIconFolder; }
    int GetSkillIconCount() const { return m_skillIconCount; }

    // Interface images by id; false when the id is taken. The manager keeps a reference.
    bool RegisterImage(int id, gfx::Texture* texture);
    // The texture of an image id; null for an unknown id.
    gfx::Texture* GetImageTexture(int id) const;

private:
    std::string m_skillIconFolder;
    int m_skillIconCount = 0;
    std::map<int, gfx::Texture*> m_images;
};

class CUIToolTipBox : public Singleton<CUIToolTipBox> {
public:
    CUIToolTipBox() = default;
    virtual ~CUIToolTipBox() = default;
};

class MainInterfaceKeyMap : public Singleton<MainInterfaceKeyMap> {
public:
    MainInterfaceKeyMap() = default;
    virtual ~MainInterfaceKeyMap() = default;
    std::map<int, int>& Map() { return m_map; }

private:
    std::map<int, int> m_map;
};
