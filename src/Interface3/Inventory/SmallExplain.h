#pragma once
// What the skill and menu description windows share: the five-control layout (title bar, icon
// place, name, list, close button), the nine-part frame, dragging by the title bar, closing, and
// sizing to the lines built at each opening.
#include "Interface3/Inventory/ExplainWindowBase.h"

#include <memory>
#include <string>
#include <vector>

class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIMgr;
namespace gfx {
class Texture;
}

class CSmallExplainWindow : public CExplainWindowBase {
public:
    static constexpr int kControlCount = 5;
    enum Control { kTitleBar = 0, kIconPlace = 1, kNameText = 2, kList = 3, kCloseButton = 4 };

    CSmallExplainWindow(int windowId, CUIMgr* manager, const char* layout)
        : CExplainWindowBase(windowId, manager, layout, kControlCount, kList, kTitleBar, kCloseButton) {}

protected:
    // The list as high as its lines; the window grows with it and is centred.
    void FitToLines(int oldListHeight) { FitListToLines(oldListHeight); }
    // The frame, the name, images 9 and 10, the controls and the icon at the icon place.
    void DrawWith(const char* name, gfx::Texture* icon);
};

// Window 45, laid out by "Explain_Window_S.ui": a skill at a level with its costs, times, range,
// the next step's requirement and the free text of its explain file.
class CSkillExplain : public CSmallExplainWindow {
public:
    static constexpr int kWindowId = 45;
    explicit CSkillExplain(CUIMgr* manager);

    void SetSkill(int skillId, int level) {
        m_skill = skillId;
        m_level = level;
    }
    int GetSkill() const { return m_skill; }
    void Activate() override;
    void Deactivate() override;
    void Show() override;
    // As the item tooltip's, from the skill script folder.
    static bool LoadExplainText(const std::string& path, std::string& out);

private:
    int m_skill = -1;
    int m_level = 0;
};

// Window 46, laid out by "Explain_Window_s.ui": the name and icon of a main-menu entry or shortcut.
class CMenuExplain : public CSmallExplainWindow {
public:
    static constexpr int kWindowId = 46;
    explicit CMenuExplain(CUIMgr* manager);

    void SetMenu(int windowId, gfx::Texture* icon) {
        m_menu = windowId;
        m_icon = icon;
    }
    const std::string& GetTitle() const { return m_title; }
    // The title of a menu window id: an interface or game text; false for an unknown id.
    static bool TitleOf(int windowId, std::string& title);
    void Activate() override;
    void Deactivate() override;
    void Show() override;

private:
    int m_menu = -1;
    gfx::Texture* m_icon = nullptr;
    std::string m_title;
};

// The id of every portal of the portal list, while the world map window exists.
void AppendPortalIds(std::vector<int>& ids);
