#pragma once
// What the item information box shares with its callers and tests: the call's switches, the unit
// texts of the time lines and the item-kind groups the sections test.
#include <cstdint>

// Colour index of an item grade (the item script's attribute 1), as the chat's links show it.
int LinkGradeColourIndex(int grade);

// Money amounts coloured by their number of digits, while this content switch is on.
constexpr int kMoneyColoursContent = 203;
// 13 up to 4 digits, then 17, 19, 34, 15 for 5, 6, 7, 8 digits and again from 9 on; the default
// index while switch 203 is off.
int GetAmountColorIndex(uint64_t amount, int defaultIndex);

// The time mode of an item counted from its stamp time: one the player does not hold yet.
constexpr int kStampTimeMode = 100;

struct ItemInfoOptions {
    bool buyMode = false;          // the price line shows the buying price
    bool showPrice = false;        // a price line is wanted at all
    bool showSecondPrice = false;  // adds the line of text 8014
    bool feedPreview = false;      // pet values before and after feeding
    int timeMode = -1;             // kStampTimeMode counts a use-time item from its stamp time
    int currency = 0;              // 0 money, 1-7 the other payment kinds of special shops
};

namespace iteminfo {

constexpr int kUnitYear = 500011, kUnitMonth = 500012, kUnitDay = 517, kUnitHour = 600025, kUnitMinute = 5036,
              kUnitSecond = 8012;

bool IsItemPetKind(int kind);
// The kinds whose six script attribute codes are listed as option lines.
bool IsEquipmentKind(int kind);
// D_NORMAL ... ID_SPIRIT, "UNKNOWN!!" for other grades.
const char* GradeName(int grade);
int GradeColour(int grade);

}  // namespace iteminfo
