#pragma once
// The stat lowering panel of window 40 ("Enchant_Stat_new.ui", 31 controls): strength, dexterity and
// intelligence cells for target levels 1-4 (controls 4-6 and 23, 7-9 and 24, 10-12 and 25), their
// price boxes, the booster cell (control id 29) and its text (30); control 22 turns to the rank panel.
#include "Interface3/Inventory/EnchantDownPanel.h"

class CAbilityDown : public CEnchantDownPanel {
public:
    static constexpr size_t kControls = 31;
    explicit CAbilityDown(CDownEnchantMgr* mgr);

    void StoreStrengthItemAnswer(const lowering::DownEnchantShortAnswer& a) { StoreShortAnswer(0, a); }
    void StoreDexterityItemAnswer(const lowering::DownEnchantShortAnswer& a) { StoreShortAnswer(1, a); }
    void StoreIntelligenceItemAnswer(const lowering::DownEnchantShortAnswer& a) { StoreShortAnswer(2, a); }
};
