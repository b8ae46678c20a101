/*
 * Answers questions about an item script from its two number-to-value maps, while some derived
 * classes answer certain numbers from their own fields first. Those overrides take effect through
 * the virtual GetAttribute; GetAttributePair reads the map directly and does not see the fields.
 * Two free functions build the money script and translate riding names.
 */
#include "item/ItemScript.h"

#include "item/ItemAttributes.h"

#include <strings.h>

#include <array>

CItemScript::CItemScript() { attributes.Set(IAT_MAX_STACK, 1); }

CItemScript::~CItemScript() = default;

int CItemScript::GetAttribute(int number) const {
    // The result of Find is not looked at; the 0 set here is the answer for an absent number.
    int value = 0;
    attributes.Find(number, &value);
    return value;
}

int CItemScript::GetDefaultOption(int kind) const {
    int value = 0;
    options.Find(kind, &value);
    return value;
}

void CItemScript::GetAttributePair(int number, intptr_t* first, int* second) const {
    attributes.FindPair(number, first, second);
}

int SocketMaskDigit(int mask, int n) {
    // Dividing n - 1 times brings the wanted digit to the units place: mask 321 with n 2 becomes
    // 32 and gives 2. With n 4 the mask runs out and the answer is 0.
    if (n <= 0 || mask <= 0) return n;
    for (int i = 1; i < n && mask > 0; ++i) mask /= 10;
    return mask % 10;
}

int CWeaponScript::GetAttribute(int number) const {
    return number == IAT_PRODUCT_GRADE ? productGrade : CItemScript::GetAttribute(number);
}

int CArmorScript::GetAttribute(int number) const {
    return number == IAT_PRODUCT_GRADE ? productGrade : CItemScript::GetAttribute(number);
}

int CShieldScript::GetAttribute(int number) const {
    return number == IAT_PRODUCT_GRADE ? productGrade : CItemScript::GetAttribute(number);
}

int CRidingScript::GetAttribute(int number) const {
    switch (number) {
        case 33: return speed;
        case 34: return castingTime;
        case 35: return playerRace;
        default: return CItemScript::GetAttribute(number);
    }
}

namespace {
// The attribute numbers under which a buff scroll answers its four skills.
constexpr std::array<int, 4> kBuffSkillAttributes = {81, 96, 97, 98};
}  // namespace

int CBuffScrollScript::GetAttribute(int number) const {
    // The place in the array is the skill's index, so 97 answers skillKind[2].
    for (size_t i = 0; i < kBuffSkillAttributes.size(); ++i)
        if (kBuffSkillAttributes[i] == number) return skillKind[i];
    return CItemScript::GetAttribute(number);
}

int CBuffScrollScript::GetSkillLevel(int number) const {
    for (size_t i = 0; i < kBuffSkillAttributes.size(); ++i)
        if (kBuffSkillAttributes[i] == number) return skillLevel[i];
    return 0;
}

int GetRidingKind(std::string_view name) {
    static const char* const kinds[] = {
        "IN_ETC_RIDING_HORSE",     "IN_ETC_RIDING_UNICORN",    "IN_ETC_RIDING_WOLF",      "IN_ETC_RIDING_LIZARD",
        "IN_ETC_RIDING_DRAGON",    "IN_ETC_RIDING_TIGER",      "IN_ETC_RIDING_HORSE_ALL", "IN_ETC_RIDING_SPIDER",
        "IN_ETC_RIDING_RHINO",     "IN_ETC_RIDING_BUFFALO",    "IN_ETC_RIDING_PUMA",      "IN_ETC_RIDING_LION",
        "IN_ETC_RIDING_SKELBOSS",  "IN_ETC_RIDING_PAHAN",      "IN_ETC_RIDING_DARKLEADER", "IN_ETC_RIDING_SALAMANDER",
        "IN_ETC_RIDING_BEAR",      "IN_ETC_RIDING_MANTIS",     "IN_ETC_RIDING_CHARIOT",   "IN_ETC_RIDING_SEAHORSE"};
    int kind = 0;
    for (const char* known : kinds) {
        // The lengths are compared first because a string_view need not end in a zero, and so that
        // IN_ETC_RIDING_HORSE (0) does not match IN_ETC_RIDING_HORSE_ALL (6).
        if (name.size() == std::char_traits<char>::length(known) && strncasecmp(name.data(), known, name.size()) == 0)
            return kind;
        ++kind;
    }
    return 0;
}

// The caller owns the new script; the script manager takes it over through AddScript.
CItemScript* MakeMoneyScript() {
    auto* script = new CItemScript;
    script->type = kMoneyItemType;
    script->name = "Money";
    script->displayName = "Money";
    script->attributes.Set(IAT_ITEM_TYPE, 0);
    script->itemEntity = 0xB0000;
    script->equipSound = "money_drop.wav";
    script->dropSound = "money_drop.wav";
    return script;
}
