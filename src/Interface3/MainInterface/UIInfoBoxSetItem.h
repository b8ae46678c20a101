#pragma once
// Window 443, laid out by "ChildDlg.ui": the parts of the described item's set, beside the item box.
#include "Interface3/MainInterface/UIInfoBox.h"

class NuvorItem;
class CSetItemAdvanceEntry;

class CUIInfoBoxSetItem : public CUIInfoBoxBase {
public:
    static constexpr int kWindowId = 443;
    // Game text of the worn count, "{0}" worn of "{1}".
    static constexpr int kWornCountText = 2003002;
    CUIInfoBoxSetItem(CUIMgr* manager, int x, int y, int width, int height)
        : CUIInfoBoxBase(kWindowId, manager, x, y, width, height, 1033) {}
    // Also keeps the item box to its left.
    void SetPosition(int x, int y) override;

    // The set's name, its parts (worn ones marked) and the worn count. In preview (an item not yet
    // the player's) only the described item counts as worn.
    void FillSetParts(const NuvorItem* item, int setId, bool preview);
    // Parts counted worn by the last fill; the option box marks the stages reached with it.
    int GetWornParts() const { return m_wornParts; }
    void Deactivate() override;

    // The set record of an id in the composition manager's set table (window 38); null when absent.
    static const CSetItemAdvanceEntry* FindSet(CUIMgr* manager, int setId);

protected:
    void Place() override;

private:
    // The part of a slot as a line: its item's name, marked when worn.
    void AddPartLine(const CSetItemAdvanceEntry& set, int slot, bool worn);

    int m_wornParts = 0;
};
