/*
 * Fills a list box with help texts once, in the constructor, so the later methods only pass clicks
 * and wheel turns on to the close button and the list.
 */
#include "Interface3/MiniGame/UIFishingHelp.h"

#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <string>

CUIFishingHelp::CUIFishingHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("\\bitmaps\\interface4\\UI\\Fishing_Help.ui");
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->ResetContent();
    // A row of two texts is the first followed by the second; the blank rows part the topics.
    static const int kRows[][2] = {{1901000, 1901001}, {0, 0}, {5000066, 5000067}, {0, 0}, {5000068, 5000069},
                                   {0, 0},             {5000070, 5000071}, {0, 0}, {1901006, -1}, {0, 0}, {1901007, -1}};
    for (const auto& row : kRows) {
        // A first id of 0 gives a row holding one space; a second id of 0 or below adds nothing,
        // so {1901006, -1} is one text alone.
        std::string text = row[0] == 0 ? " " : hud::GameText(row[0]);
        if (row[1] > 0) text += hud::GameText(row[1]);
        list->AddString(text.c_str(), 13);
    }
}

bool CUIFishingHelp::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index == kClose && m_manager) m_manager->CloseWindow(kWindowId);
    return index >= 0 || IsMouseInRect();
}

bool CUIFishingHelp::OnMouseWheel(int delta) {
    // Without the full layout kList need not name the list, so the wheel then counts as not
    // handled.
    CUIControlBase* list = LaidOut() ? GetControl(kList) : nullptr;
    return list && list->OnMouseWheel(delta);
}

void CUIFishingHelp::Show() { ShowImagesAndControls(); }
