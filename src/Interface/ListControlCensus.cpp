/*
 * Walks the control trees of the given windows into one shared tally, sorting controls by type
 * code and checking the class behind each counted code, then formats the tally as a line of text.
 */
#include "Interface/ListControlCensus.h"

#include "Interface/UIBase.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTree.h"

#include <cstdio>

namespace {
// Counts the control, then recurses into its children whatever its own type, so lists nested in
// other controls are found. The control must not be null.
void Count(const CUIControlBase* control, ListControlCensus& census) {
    switch (control->GetType()) {
        case CUIControlBase::kListBox:
            ++census.lists;
            // A failed cast adds 1, so such a control counts in both lists and foreign; a derived
            // class passes.
            census.foreign += dynamic_cast<const CUIControlListBox*>(control) == nullptr;
            break;
        case CUIControlBase::kComboBox:
            ++census.combos;
            census.foreign += dynamic_cast<const CUIControlComboBox*>(control) == nullptr;
            break;
        case CUIControlBase::kTree:
            ++census.trees;
            census.foreign += dynamic_cast<const CUIControlTree*>(control) == nullptr;
            break;
        case CUIControlBase::kItemListBox:
            ++census.tables;
            census.foreign += dynamic_cast<const CUIControlItemListBox*>(control) == nullptr;
            break;
        default: break;
    }
    for (size_t i = 0; i < control->GetChildCount(); ++i) Count(control->GetChild(i), census);
}
}  // namespace

ListControlCensus CountListControls(const std::vector<CUIBase*>& windows) {
    ListControlCensus census;
    for (const CUIBase* window : windows)
        for (size_t i = 0; i < window->GetControlCount(); ++i) Count(window->GetControl(int(i)), census);
    return census;
}

std::string DescribeListControls(const ListControlCensus& c) {
    char text[160];
    // The fixed words take 87 characters, leaving 72 for the five counts; snprintf cuts a longer
    // line to fit.
    std::snprintf(text, sizeof text, "window controls: %zu list boxes, %zu combo boxes, %zu trees, %zu item list boxes, %zu of another class",
                  c.lists, c.combos, c.trees, c.tables, c.foreign);
    return text;
}
