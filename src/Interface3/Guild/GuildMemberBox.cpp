/*
 * Fills and draws one reusable member box; Show and ShowSelected share a single drawing path, and
 * the text setters use SetGuildBoxLine from the master box.
 */
#include "Interface3/Guild/GuildMemberBox.h"

#include "Interface3/Guild/GuildMasterBox.h"

CGuildMemberBox::CGuildMemberBox() : CUIBase(kInnerWindowId) {
    LoadLayout("GuildUser.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
    UpdateChildPositions();
}

void CGuildMemberBox::SetTextLine1(const char* text, uint32_t colour) { SetGuildBoxLine(*this, kNameLine, text, colour); }

void CGuildMemberBox::SetTextLine2(const char* text, uint32_t colour) { SetGuildBoxLine(*this, kRankLine, text, colour); }

void CGuildMemberBox::ShowSelected(bool selected) {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Control 0 is skipped unless selected; controls 1 to 3 are drawn either way, in index order.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (selected || i != size_t(kSelectionFrame)) DrawControl(m_controls[i]);
}

bool CGuildMemberBox::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CGuildMemberBox::OnLButtonUp() { return ReleasedControlIndex() >= 0; }
