#pragma once
// Window 0, laid out by "MainMenuBar.ui": the start button and a strip of fifteen buttons, each of
// which toggles one game window. The strip slides in and out over half a second; a right click on
// a button explains its window; dragging a button off the bar makes a window icon for the screen.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;
class CUIIcon;

class CMainMenuBar : public CUIBase {
public:
    static constexpr int kWindowId = 0;
    static constexpr size_t kControlCount = 19;
    static constexpr float kSlideSeconds = 0.5f;
    enum Control : int {
        CO_MOVINGIMAGE = 0, CO_STARTMENU, CO_CLOSE, CO_CHARINFO, CO_INVENTORY, CO_SKILL, CO_QUEST, CO_QUICKSLOT,
        CO_PARTY, CO_GUILD, CO_CLIENTSTORESEARCH, CO_ACTION, CO_FINDFRIEND, CO_GMREQUEST, CO_CHATWINDOW, CO_OPTION,
        CO_RESTART, CO_EXIT, CO_OPEN,
    };
    // The control names of the layout, by index.
    static const char* const kControlNames[kControlCount];

    CMainMenuBar(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    void RegisterControlNames() override;
    // The service's switches pick the windows of the help-desk and chat buttons; start-up
    // builds the bar before the login names the service, so they are picked again then.
    void ApplyContentSwitches() override { ChooseSwitchedWindows(); }
    void ChooseSwitchedWindows();
    int GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    // Expanded: every button; collapsed: the start button and the open button.
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_expanded; }
    bool IsSliding() const { return m_sliding; }
    float GetSlideElapsed() const { return m_slideElapsed; }
    // The window a control toggles; -1 for none.
    int GetWindowOfControl(int index) const;
    // The pictures of the first button that opens the window; the invalid reference when none does.
    ResHandle GetButtonNormalImage(int windowId) const;
    ResHandle GetButtonHoverImage(int windowId) const;
    // A window icon for the button's window at the cursor; null when the button has no window.
    CUIIcon* CreateWindowIcon(int controlIndex) const;
    void SetCursorToButton(int controlIndex) const;

private:
    bool IsEligible(int index) const;
    void StartSlide() { m_sliding = true; }
    bool ClickWindowButton(int index);
    ResHandle ButtonImage(int windowId, size_t child) const;
    ResHandle ChildImage(int controlIndex, size_t child) const;
    void DrawSlide();

    CUIMgr* m_manager;
    bool m_expanded = true;
    bool m_sliding = false;
    float m_slideElapsed = 0.0f;
    float m_slideDuration = kSlideSeconds;
    int m_windowIds[kControlCount];
    bool m_ready = false;
};
