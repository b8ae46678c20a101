#pragma once
// Services of the main interface created at start-up: the interface texture manager (with the skill
// icons), the tooltip box and the main interface's key map.
#include "app/base/Singleton.h"

#include <map>
#include <string>

class CUITextureMgr : public Singleton<CUITextureMgr> {
public:
    CUITextureMgr() = default;
    virtual ~CUITextureMgr() = default;
    // Files the skill icons of folder (ends with a separator); the number of icons found.
    int LoadSkillIcons(const std::string& folder);
    const std::string& GetSkillIconFolder() const { return m_skillIconFolder; }
    int GetSkillIconCount() const { return m_skillIconCount; }

private:
    std::string m_skillIconFolder;
    int m_skillIconCount = 0;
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
