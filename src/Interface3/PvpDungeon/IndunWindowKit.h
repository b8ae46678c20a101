#pragma once
// What the dungeon run windows share: the game frame's dungeon object, texts into text boxes, the
// clock texts and the dragging of a window by a press anywhere inside it.
#include <cstdint>
#include <string>
#include <utility>

class CUIBase;
class CUIControlBase;
class CIndunSystem;
namespace gfx {
class Texture;
}

// The game frame's current dungeon object; null without a frame or a dungeon.
CIndunSystem* IndunOfGameFrame();
// Sets the text of the window's text box at the control index; anything else is left alone.
void SetIndunText(CUIBase& window, int control, const std::string& text);
// "%02d : %02d : %02d" of hours, minutes and seconds (hours unlimited).
std::string IndunClockHms(int64_t seconds);
// "%02d : %02d" of minutes and seconds; an hour or more reads "00 : 00".
std::string IndunClockMs(int64_t seconds);
void PlayIndunSound(const char* name);
// The picture of the window's image control at the index; null for another control or an unknown image.
gfx::Texture* IndunControlTexture(const CUIBase& window, int control);
// Where a control stands on the screen: the anchor place of the windows' fading pictures.
std::pair<float, float> IndunAnchorPlace(const CUIControlBase* anchor);

// The ten digit pictures of a window, taken from its digit image controls when it opens.
struct IndunDigitTextures {
    gfx::Texture* digit[10] = {};
    void Load(const CUIBase& window, int firstControl);
};

// A window moved by a press anywhere inside it. A release anywhere ends the drag, so the window
// never keeps following the cursor after a release outside it.
struct IndunDrag {
    int dx = 0, dy = 0;
    bool on = false;
    // Inside the window: every control gets the press and the drag starts; false outside.
    bool Press(CUIBase& window);
    // Starts the drag at the cursor's offset (a window carried by its title bar alone).
    void Grab(CUIBase& window);
    // Every control gets the move; the window follows the cursor while dragging (snapped to the
    // screen edges when asked). Answers whether the cursor is inside.
    bool Move(CUIBase& window, bool snap);
    // The index of each control that takes the release inside the window, in list order, through
    // the callback; the drag ends in any case.
    template <typename F>
    void Release(CUIBase& window, F onClick);
    static bool Inside(CUIBase& window);
    static int ControlCount(CUIBase& window);
    static bool ReleaseControl(CUIBase& window, int index);
};

template <typename F>
void IndunDrag::Release(CUIBase& window, F onClick) {
    on = false;
    if (!Inside(window)) return;
    for (int i = 0; i < ControlCount(window); ++i)
        if (ReleaseControl(window, i)) onClick(i);
}
