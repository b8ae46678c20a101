#pragma once
// Pieces the tutorial windows share: the mouse animation of windows 323 and 329, the picture of the
// screen dialogs 327-329, and the drawing and clicking of a window's whole layout.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CUIBase;
class NuvorTexture2;

// A named mouse action: which of the controls 2-5 shows in even and in odd seconds.
class TutorialMouseAnimation {
public:
    TutorialMouseAnimation();
    // An unknown name shows the idle mouse in both seconds.
    void SetAction(const std::string& name);
    // The timer runs from the window's activation; the shown control follows its whole seconds.
    void Restart() { m_timer = 0.0f; }
    // Adds dt; true once the timer has reached the window's lifetime.
    bool Advance(float dt, float lifetime);
    int GetShownControl() const { return m_shown; }
    float GetTimer() const { return m_timer; }
    // The action's code, -1 for a name not in the map.
    int GetActionCode() const { return m_code; }
    // Draws the layout's images, controls 0 and 1 and the shown control of 2-5.
    void Draw(CUIBase& window) const;

private:
    std::map<std::string, int> m_actions;
    int m_frames[2] = {0, 0};
    int m_code = -1;
    float m_timer = 0.0f;
    int m_shown = 2;
};

// The picture a screen dialog shows in its box control: a file decoded by the tutorial manager
// (mode not 0) or a texture of the engine's resource cache (mode 0).
class TutorialScreenPicture {
public:
    explicit TutorialScreenPicture(bool ownAtStart);
    ~TutorialScreenPicture();
    // Nothing without a tutorial manager; a name that is not a bare file name shows no picture.
    void Set(const std::string& file, int mode);
    // At the box control's place when that control is a box; nothing when the picture is missing.
    void Draw(const CUIBase& window, int boxControl, int right, int bottom) const;
    bool HasPicture() const;
    int GetMode() const { return m_mode; }
    NuvorTexture2* GetOwnPicture() const { return m_own.get(); }
    const ResHandle& GetManagedHandle() const { return m_handle; }

private:
    std::unique_ptr<NuvorTexture2> m_own;
    ResHandle m_handle = ResHandle::Null();
    int m_mode = 0;
    int m_colour[4] = {255, 255, 255, 255};
};

namespace tutorialui {
// The layout's images, then every control.
void DrawLayout(CUIBase& window);
// Offers a press to each control in order; true when one takes it.
bool PressControls(CUIBase& window);
// Gives the release to every control in order and calls clicked with each one that reports a click.
void ReleaseControls(CUIBase& window, const std::function<void(int control)>& clicked);
// Any control that answers the move, else the window's hit test.
bool MoveOverControls(CUIBase& window);
}  // namespace tutorialui
