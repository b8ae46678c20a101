#pragma once
// Window 385, laid out by "08_GMWindowCharacter.ui": statistics, levels, points and cheats of the
// GM's own character.
#include "devtools/GMWindowFrame.h"

class CGMWindowCharacter : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 385;
    // A statistic prompt's Cancel number outside 0..999.
    static constexpr int kCancelRangeText = 5031;
    explicit CGMWindowCharacter(CUIMgr* manager);

private:
    // A button that submits onLine or offLine by the toggle, which then flips.
    void SetToggle(int index, bool& toggle, const char* offLine, const char* onLine);
    bool m_superman = false;
    bool m_skillCooling = false;
    bool m_hide = false;
};
