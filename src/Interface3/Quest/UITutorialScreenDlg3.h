#pragma once
// Window 329, laid out by "07_Screen_Dlg_3.ui": a screen dialog with a small picture (197 x 212) in
// box control 6, a mouse animation (controls 2-5) and a title (control 7); it closes itself 10
// seconds after it was opened.
#include "Interface/UIBase.h"
#include "Interface3/Quest/TutorialWindowParts.h"

#include <string>

class CUIMgr;

class CUITutorialScreenDlg3 : public CUIBase {
public:
    static constexpr int kWindowId = 329;
    static constexpr int kPictureBox = 6, kTitle = 7;
    static constexpr float kLifetime = 10.0f;
    explicit CUITutorialScreenDlg3(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void SetMouseAction(const std::string& name) { m_animation.SetAction(name); }
    const TutorialMouseAnimation& GetAnimation() const { return m_animation; }
    void SetPicture(const std::string& file, int mode) { m_picture.Set(file, mode); }
    const TutorialScreenPicture& GetPicture() const { return m_picture; }

    bool OnLButtonDown() override { return tutorialui::PressControls(*this); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return tutorialui::MoveOverControls(*this); }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { ResetPosition(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    TutorialMouseAnimation m_animation;
    TutorialScreenPicture m_picture{false};
};
