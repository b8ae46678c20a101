#pragma once
// Window 328, laid out by "07_Screen_Dlg_2.ui": a screen dialog with a wide picture (342 x 251)
// in box control 1; it closes itself 5 seconds after it was opened.
#include "Interface/UIBase.h"
#include "Interface3/Quest/TutorialWindowParts.h"

#include <string>

class CUIMgr;

class CUITutorialScreenDlg2 : public CUIBase {
public:
    static constexpr int kWindowId = 328;
    static constexpr float kLifetime = 5.0f;
    explicit CUITutorialScreenDlg2(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // Mode not 0: a picture file of the tutorial folder, read by the tutorial manager; mode 0: a
    // texture of the engine's cache.
    void SetPicture(const std::string& file, int mode) { m_picture.Set(file, mode); }
    const TutorialScreenPicture& GetPicture() const { return m_picture; }
    float GetTimer() const { return m_timer; }

    bool OnLButtonDown() override { return tutorialui::PressControls(*this); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { ResetPosition(); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    float m_timer = 0.0f;
    TutorialScreenPicture m_picture{false};
};
