#pragma once
// What the tutorial's screen dialogs (327, 328, 329) share: a picture in a box control, control 0
// closing the window, a lifetime from activation, and their place (the top-left corner at first,
// 50 pixels from the right edge after a reset).
#include "Interface/UIBase.h"
#include "Interface3/Quest/TutorialWindowParts.h"

#include <string>

class CUIMgr;

class CUITutorialScreenDialog : public CUIBase {
public:
    struct Shape {
        int windowId;
        const char* layout;
        int pictureBox;
        int sourceRight, sourceBottom;  // the picture's source rectangle from (0, 5)
        bool ownPictureAtStart;
        float lifetime;
    };
    CUITutorialScreenDialog(CUIMgr* manager, const Shape& shape);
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

protected:
    void DrawPicture() const { m_picture.Draw(*this, m_shape.pictureBox, m_shape.sourceRight, m_shape.sourceBottom); }

    CUIMgr* m_manager;
    Shape m_shape;
    float m_timer = 0.0f;
    TutorialScreenPicture m_picture;
};
