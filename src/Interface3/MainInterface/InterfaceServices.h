#pragma once
// Services of the main interface created at start-up: the interface texture manager (with the skill
// icons), the tooltip box and the main interface's key map.
#include "Interface/UIBase.h"
#include "app/base/Singleton.h"

#include <map>

namespace gfx { class Texture; }
#include <string>
#include <vector>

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

// The one shared tool-tip window: lines of text in palette colours, placed at the cursor.
class CUIToolTipBox : public CUIBase, public Singleton<CUIToolTipBox> {
public:
    struct Line {
        std::string text;
        int colour;
    };
    CUIToolTipBox() : CUIBase(kInnerWindowId) {}
    ~CUIToolTipBox() override = default;

    // Hides the box and clears its lines.
    void Deactivate() override {
        CUIBase::Deactivate();
        m_lines.clear();
    }
    void AddText(const std::string& text, int colour) { m_lines.push_back({text, colour}); }
    const std::vector<Line>& Lines() const { return m_lines; }

private:
    std::vector<Line> m_lines;
};

class MainInterfaceKeyMap : public Singleton<MainInterfaceKeyMap> {
public:
    MainInterfaceKeyMap() = default;
    virtual ~MainInterfaceKeyMap() = default;
    std::map<int, int>& Map() { return m_map; }

private:
    std::map<int, int> m_map;
};
