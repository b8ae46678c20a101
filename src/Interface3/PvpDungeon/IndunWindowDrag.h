#pragma once
// The drag of the dungeon list and rank windows: a press inside the window holds it at the cursor's
// offset until the release, every control seeing the press and the moves.
#include "Interface/UIBase.h"

struct IndunWindowDrag {
    int offsetX = 0, offsetY = 0;
    bool dragging = false;

    bool Down(CUIBase& window);
    // Moves the window while dragging (kept on the screen); whether the cursor lies inside.
    bool Move(CUIBase& window);
    void End() { dragging = false; }
};
