#pragma once
// The box of a guild member on the formation chart ("GuildUser.ui", 4 controls: the selection
// frame, the name line, the rank line and the box's button). Other guild windows draw their member
// boxes with it too. It has no owner; whoever holds it moves and fills it for each member it draws.
#include "Interface/UIBase.h"

#include <cstdint>

class CGuildMemberBox : public CUIBase {
public:
    static constexpr int kControlCount = 4;
    enum Control { kSelectionFrame = 0, kNameLine = 1, kRankLine = 2, kButton = 3 };

    CGuildMemberBox();
    // Colour first, then text, of the name line (control 1) or the rank line (control 2).
    void SetTextLine1(const char* text, uint32_t colour);
    void SetTextLine2(const char* text, uint32_t colour);
    // Selected: every control including the selection frame; else as Show.
    void ShowSelected(bool selected);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool HitTest() override { return IsMouseInRect(); }
    // Images, then every control but the selection frame.
    void Show() override { ShowSelected(false); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
};
