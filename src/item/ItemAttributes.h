#pragma once
// Item attribute numbers: one number space shared by item instances and item scripts. The instance
// value hides the script value. Item kind = attribute 0; the high 16 bits of an item type are its
// table category.
#include <cstddef>
#include <string>

class CItemScript;

enum ItemAttribute : int {
    IAT_ITEM_TYPE = 0,
    IAT_DESCRIPTION = 1,
    IAT_WEIGHT = 2,
    IAT_PRICE = 3,
    IAT_EQUIP_LEVEL = 5,
    IAT_CUR_STACK = 9,
    IAT_MAX_STACK = 10,
    IAT_ATTACK_SPEED = 15,
    IAT_SLOT_NUM = 28,
    IAT_NO_WEIGHT = 56,
    IAT_NO_DROP = 57,
    IAT_TIMER_TYPE = 78,
    IAT_SUBTYPE = 88,
    IAT_PRODUCT_GRADE = 121,
};

// Numbers without an IAT name.
constexpr int kAttributeSellPrice = 4;
constexpr int kAttributeInventory = 12;  // 255: not in an inventory
constexpr int kAttributeSlot = 13;       // 255: not in a slot
constexpr int kAttributeRebirthCount = 59;  // a pet rebirth item's count (100 resets)

// The item kind of a bag (attribute 0).
constexpr int kItemKindBag = 28;
// The option kind holding the product-reinforcement level.
constexpr int kOptionProductReinforce = 79;
constexpr int kFirstOptionKind = 1;
constexpr int kLastOptionKind = 106;

struct ItemAttributeName {
    int number;
    const char* name;
};
// Every named attribute number, ascending.
extern const ItemAttributeName kItemAttributeNames[];
extern const size_t kItemAttributeNameCount;
// The IAT name of a number; null for a number without one.
const char* ItemAttributeNameOf(int number);

// One attribute line of an item's description (empty for an unknown code); codes 130..133 set a
// non-null colour to style 19.
void FormatAttributeLine(std::string& out, int code, int value, int* colour, int bonus);
// The same with the value of an item script (a socket stone's attribute operation); empty for none.
void FormatScriptAttributeLine(std::string& out, int code, const CItemScript* script, int* colour, int bonus);
