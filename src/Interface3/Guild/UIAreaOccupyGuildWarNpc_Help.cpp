/*
 * Fills a text list once, in the constructor, from a fixed range of game texts and afterwards only
 * draws it and handles the page buttons.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Help.h"

#include "Interface/UIControlListBox.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <string>

CUIAreaOccupyGuildWarNpc_Help::CUIAreaOccupyGuildWarNpc_Help(CUIAreaOccupyGuildWarNpcMgr* owner)
    : CUIAreaOccupyGuildWarNpcPage(kWindowId, owner, "GuildWar_5.ui", kControlCount,
                                   {CUIAreaOccupyGuildWarNpcMgr::kOrderPage, CUIAreaOccupyGuildWarNpcMgr::kAlliancePage,
                                    CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kApplicationPage}) {
    // A layout that failed the base class's control count is not searched, since its indices
    // cannot be relied on.
    auto* text = IsOpenable() ? dynamic_cast<CUIControlListBox*>(GetControl(kText)) : nullptr;
    if (!text) return;
    text->SetMaxItems(90);
    for (int number = 70330; number <= 70368; ++number) {
        // Numbers without text are skipped, so they leave no blank lines.
        const std::string line = hud::GameText(number);
        if (!line.empty()) text->AddString(line.c_str(), 13, false, 15, 0, 0, 2);
    }
    text->SetListRect(text->GetX(), text->GetY(), text->GetWidth(), text->GetHeight());
    text->SetScrollPos(0);
}

bool CUIAreaOccupyGuildWarNpc_Help::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    // HandlePageButton must run first because it does the closing or switching; the other two
    // tests only decide whether the release counts as taken.
    return HandlePageButton(index) || index >= 0 || IsMouseInRect();
}
