#pragma once
// Window 389, laid out by "08_GMWindowItem.ui": money and items for the GM, chosen by the
// character's race and level.
#include "devtools/GMWindowFrame.h"

#include <cstdint>

class CGMWindowItem : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 389;
    static constexpr int kRaces = 8;
    static constexpr int kLevelBrackets = 6;
    explicit CGMWindowItem(CUIMgr* manager);

    // The column of a level: up to 20, 21-40, 41-60, 61-80, 81-98, 99 and above.
    static int LevelBracket(int level);
    // The armour grade of a level: up to 61, 62-93, 94 and above.
    static int ArmourGrade(int level);
    // The weapon of a race index and level; 0 for a race without a row.
    static uint32_t WeaponOf(int race, int level);

private:
    void CreateWeapon();
    void CreateArmourSet();
    void ChooseRingOrSkill(int64_t choice);
};
