/*
 * Fills and hit-tests one reusable chart box; both text setters go through SetGuildBoxLine, which
 * finds the control by its index.
 */
#include "Interface3/Guild/GuildMasterBox.h"

#include "Interface/UIControlTextBox.h"

void SetGuildBoxLine(CUIBase& box, int control, const char* text, uint32_t colour) {
    auto* line = dynamic_cast<CUIControlTextBox*>(box.GetControl(control));
    // The cast also gives null for a control of another type, so such a line is left untouched.
    if (!line) return;
    line->SetColours(colour, colour, colour);
    line->SetText(text ? text : "");
}

CGuildMasterBox::CGuildMasterBox() : CUIBase(kInnerWindowId) {
    LoadLayout("GuildMaster.ui");
    // The enum indices fit a three-control layout only.
    if (GetControlCount() != kControlCount) SetOpenable(false);
    UpdateChildPositions();
}

void CGuildMasterBox::SetTextLine1(const char* text, uint32_t colour) { SetGuildBoxLine(*this, kNameLine, text, colour); }

void CGuildMasterBox::SetTextLine2(const char* text, uint32_t colour) { SetGuildBoxLine(*this, kRankLine, text, colour); }

bool CGuildMasterBox::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CGuildMasterBox::OnLButtonUp() { return ReleasedControlIndex() >= 0; }
