#pragma once
// Window 329, laid out by "07_Screen_Dlg_3.ui": a screen dialog with a small picture (197 x 212) in
// box control 6, a mouse animation (controls 2-5) and a title (control 7); it closes itself 10
// seconds after it was opened.
#include "Interface3/Quest/UITutorialScreenDialog.h"

#include <string>

class CUITutorialScreenDlg3 : public CUITutorialScreenDialog {
public:
    static constexpr int kWindowId = 329;
    static constexpr int kPictureBox = 6, kTitle = 7;
    static constexpr float kLifetime = 10.0f;
    explicit CUITutorialScreenDlg3(CUIMgr* manager)
        : CUITutorialScreenDialog(manager, {kWindowId, "07_Screen_Dlg_3.ui", kPictureBox, 197, 217, false, kLifetime}) {}
    void SetMouseAction(const std::string& name) { m_animation.SetAction(name); }
    const TutorialMouseAnimation& GetAnimation() const { return m_animation; }

    bool OnMouseMove() override { return tutorialui::MoveOverControls(*this); }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;

private:
    TutorialMouseAnimation m_animation;
};
