#pragma once
// The box of the guild master on the formation chart ("GuildMaster.ui", 3 controls: the name line,
// the rank line and the box's button). The formation page owns one and moves and fills it for each
// cell it draws or tests; it has no owner of its own.
#include "Interface/UIBase.h"

#include <cstdint>

class CGuildMasterBox : public CUIBase {
public:
    static constexpr int kControlCount = 3;
    enum Control { kNameLine = 0, kRankLine = 1, kButton = 2 };

    CGuildMasterBox();
    // Colour first, then text, of the name line or the rank line (nothing when the line is missing).
    void SetTextLine1(const char* text, uint32_t colour);
    void SetTextLine2(const char* text, uint32_t colour);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool HitTest() override { return IsMouseInRect(); }
    void Show() override { ShowImagesAndControls(); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
};

// Sets colour then text on a text box control of a window; shared by the two formation boxes.
void SetGuildBoxLine(CUIBase& box, int control, const char* text, uint32_t colour);
