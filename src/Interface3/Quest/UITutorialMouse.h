#pragma once
// Window 323, laid out by "07_Screen_Dlg_Mouse.ui": an animated mouse that shows which button to
// press; it closes itself 5 seconds after it was opened.
#include "Interface/UIBase.h"
#include "Interface3/Quest/TutorialWindowParts.h"

#include <string>

class CUIMgr;

class CUITutorialMouse : public CUIBase {
public:
    static constexpr int kWindowId = 323;
    static constexpr float kLifetime = 5.0f;
    explicit CUITutorialMouse(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void SetMouseAction(const std::string& name) { m_animation.SetAction(name); }
    const TutorialMouseAnimation& GetAnimation() const { return m_animation; }

    bool OnLButtonDown() override { return tutorialui::PressControls(*this); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Update(float seconds) override;
    void Show() override { m_animation.Draw(*this); }
    void Activate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { ResetPosition(); }
    void ResetPosition() override;

private:
    CUIMgr* m_manager;
    TutorialMouseAnimation m_animation;
};
