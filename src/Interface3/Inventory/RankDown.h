#pragma once
// The rank lowering panel of window 40 ("Enchant_Rank_new.ui", 25 controls): cells 4-12 for ranks 9
// down to 1, price boxes 13-21, the booster cell (control id 23) and its text (24); control 22
// turns back to the stat panel.
#include "Interface3/Inventory/EnchantDownPanel.h"

class CRankDown : public CEnchantDownPanel {
public:
    static constexpr size_t kControls = 25;
    explicit CRankDown(CDownEnchantMgr* mgr);

    void StoreItemAnswer(const lowering::DownEnchantShortAnswer& a) { StoreShortAnswer(0, a); }
};
