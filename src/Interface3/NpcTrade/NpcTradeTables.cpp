/*
 * Holds the constant rows that set the shop's goods pages and tab containers apart, and maps a
 * shop kind to its container. The tables refer to each other by position: a shop kind names a
 * container index, a container lists page row numbers, and a page names its container and the
 * SelectTab values its tab buttons send. Moving or inserting a row therefore means correcting the
 * numbers in the other tables. The rows are constexpr, so they are ready before any run-time
 * initialisation, and the references handed out stay valid for the whole run.
 */
#include "Interface3/NpcTrade/NpcTradeTables.h"

namespace npctrade {

namespace {

using E = ExtraControl;
// The value has to be a SelectTab value from the page's own container, not a page row. Tab(107) on
// row 0 matches {107, 1} in the weapon container and so leads to its second page, row 1.
constexpr E Tab(int value) { return E{E::kTab, value}; }
constexpr E Coupon() { return E{E::kCouponBuy, 0}; }
constexpr E None() { return E{}; }
constexpr CountInputGuard kPress = CountInputGuard::kPress;
constexpr CountInputGuard kRelease = CountInputGuard::kRelease;
constexpr PageVariant kPlain = PageVariant::kPlain;
constexpr PageVariant kRiding = PageVariant::kRiding;
constexpr PageVariant kFirst = PageVariant::kControlsFirstPlainPrice;

// Container indexes of the rows below.
enum : int {
    // The order has to match the rows of kContainers, since these values are used as indexes into
    // it. kCommon has to stay equal to kCommonShopContainer (5). kRiding_ carries the underscore
    // because kRiding is already the page variant in this namespace.
    kWeapon, kLongWeapon, kMagicWeapon, kArmor, kEtc, kCommon, kRiding_, kPet, kFishing, kCostume, kGuildWar,
    kBuffScroll, kTimelimit, kSpecial, kProduct,
};

// The control numbers of a row have to fit its control count: with 41 controls and markers from
// 38, controls 38 to 40 are markers and 36 and 37 are the tab and coupon buttons; a third button
// moves the markers to 39 and the count to 42. The number after the count is the shop inventory,
// which need not follow the row order: row 10 reads inventory 2 and row 11 inventory 1. Leaving
// out a row still compiles and fills the end of the array with nulls and zeros.
constexpr std::array<PageSpec, 26> kPages = {{
    {"CNpcOneHandSwordTrade", 106, "NpcTrade1_1.ui", 41, 0, kWeapon, {Tab(107), Coupon(), None()}, 38, false, kRelease, kPlain, "Interface3/NpcOneHandSwordTrade"},
    {"CNpcBothHandSwordTrade", 107, "NpcTrade1_2.ui", 41, 1, kWeapon, {Tab(106), Coupon(), None()}, 38, false, kPress, kPlain, "Interface3/NpcBothHandSwordTrade"},
    {"CNpcBowTrade", 108, "NpcTrade4_1.ui", 42, 0, kLongWeapon, {Tab(109), Coupon(), Tab(110)}, 39, false, kPress, kPlain, "Interface3/NpcBowTrade"},
    {"CNpcCrossbowTrade", 109, "NpcTrade4_2.ui", 42, 1, kLongWeapon, {Tab(108), Coupon(), Tab(110)}, 39, false, kPress, kPlain, "Interface3/NpcCrossbowTrade"},
    {"CNpcArrowTrade", 110, "NpcTrade4_3.ui", 42, 2, kLongWeapon, {Tab(108), Coupon(), Tab(109)}, 39, false, kPress, kPlain, "Interface3/NpcArrowTrade"},
    {"CNpcWandTrade", 111, "NpcTrade3_1.ui", 41, 0, kMagicWeapon, {Tab(112), Coupon(), None()}, 38, false, kPress, kPlain, "Interface3/NpcWandTrade"},
    {"CNpcStaffTrade", 112, "NpcTrade3_2.ui", 41, 1, kMagicWeapon, {Tab(111), Coupon(), None()}, 38, true, kPress, kPlain, "Interface3/NpcStaffTrade"},
    {"CNpcArmorsuitTrade", 113, "NpcTrade2_1.ui", 41, 0, kArmor, {Tab(114), Coupon(), None()}, 38, false, kPress, kPlain, "Interface3/NpcArmorsuitTrade"},
    {"CNpcShieldTrade", 114, "NpcTrade2_2.ui", 41, 1, kArmor, {Tab(113), Coupon(), None()}, 38, false, kRelease, kPlain, "Interface3/NpcShieldTrade"},
    {"CNpcPortionTrade", 115, "NpcTrade5_1.ui", 42, 0, kEtc, {Tab(117), Coupon(), Tab(116)}, 39, false, kPress, kPlain, "Interface3/NpcPortionTrade"},
    {"CNpcScrollTrade", 116, "NpcTrade5_3.ui", 42, 2, kEtc, {Tab(115), Coupon(), Tab(117)}, 39, false, kRelease, kPlain, "Interface3/NpcScrollTrade"},
    {"CNpcVariousThingsTrade", 117, "NpcTrade5_2.ui", 42, 1, kEtc, {Tab(115), Coupon(), Tab(116)}, 39, false, kPress, kPlain, "Interface3/NpcVariousThingsTrade"},
    {"CNpcRidingTrade", 118, "NpcTrade6.ui", 40, 0, kRiding_, {Coupon(), None(), None()}, 37, false, kRelease, kRiding, "Interface3/NpcRidingTrade"},
    {"CNpcPetTradeUI", 277, "NpcTrade7_1.ui", 41, 0, kPet, {Tab(1), Coupon(), None()}, 38, false, kRelease, kPlain, "Interface3/NpcPetTrade"},
    {"CNpcPetFoodTrade", 277, "NpcTrade7_2.ui", 41, 1, kPet, {Tab(0), Coupon(), None()}, 38, false, kRelease, kPlain, "Interface3/NpcPetFoodTrade"},
    {"CNpcFishingTradeUI", 277, "NpcTrade8.ui", 37, 0, kFishing, {Coupon(), None(), None()}, -1, false, kRelease, kPlain, "Interface3/NpcFishingTrade"},
    {"CNpcCostumeTradeUI", 277, "NpcTrade9.ui", 37, 0, kCostume, {Coupon(), None(), None()}, -1, false, kRelease, kPlain, "Interface3/NpcCostumeTrade"},
    {"CNpcGuildWarTrade", 277, "NpcTrade10.ui", 36, 0, kGuildWar, {None(), None(), None()}, -1, false, kRelease, kPlain, "Interface3/NpcGuildWarTrade"},
    {"CNpcBuffScrollTrade", 277, "NpcTrade11.ui", 36, 0, kBuffScroll, {None(), None(), None()}, -1, false, kRelease, kPlain, "Interface3/NpcBuffScrollTrade"},
    {"CNpcTimelimitWeaponTrade", 334, "NpcTrade12_1.ui", 39, 0, kTimelimit, {Tab(1), Coupon(), Tab(2)}, -1, false, kPress, kFirst, "Interface3/NpcTimelimitWeaponTrade"},
    {"CNpcTimelimitArmorTrade", 334, "NpcTrade12_2.ui", 39, 1, kTimelimit, {Tab(0), Coupon(), Tab(2)}, -1, false, kPress, kFirst, "Interface3/NpcTimelimitArmorTrade"},
    {"CNpcTimelimitAccessoryTrade", 334, "NpcTrade12_3.ui", 39, 2, kTimelimit, {Tab(0), Coupon(), Tab(1)}, -1, false, kPress, kFirst, "Interface3/NpcTimelimitAccessoryTrade"},
    {"CNpcSpecialTrade_1", 353, "08_NpcTrade13.ui", 37, 0, kSpecial, {None(), None(), None()}, -1, false, kPress, kFirst, "Interface3/UINpcSpecialTrade_1"},
    {"CNpcProductTrade", 277, "NJ_TRADER_CRAFT_1.ui", 40, 0, kProduct, {Tab(1), Coupon(), Tab(2)}, -1, false, kRelease, kPlain, "Interface3/NpcProductTrade"},
    {"CNpcResourceTrade", 277, "NJ_TRADER_CRAFT_2.ui", 40, 1, kProduct, {Tab(0), Coupon(), Tab(2)}, -1, false, kRelease, kPlain, "Interface3/NpcResourceTrade"},
    {"CNpcRecipeTrade", 277, "NJ_TRADER_CRAFT_3.ui", 40, 2, kProduct, {Tab(0), Coupon(), Tab(1)}, -1, false, kRelease, kPlain, "Interface3/NpcRecipeTrade"},
}};

// With this rule a tab pair gives a tab, which pageOfTab turns into a position in the container's
// page list. In the etc container value 117 gives tab 1, pageOfTab[1] is 2, and the third page is
// row 11. Pairs past tabCount are padding that the lookup does not reach, so the {0, 0} of the
// weapon row does not make 0 a valid value there.
constexpr TabRule kTabbed = TabRule::kTabbed;
// With this rule the pair gives the page position directly and pageOfTab is not read. Such rows
// also set keepsPage, because the container's Activate looks up no page for them and would have
// nothing to open once Deactivate had dropped the current one.
constexpr TabRule kPageOnly = TabRule::kPageOnly;

// Page rows: 0-1 weapon, 2-4 long weapon, 5-6 magic, 7-8 armour, 9-11 etc (portion, scroll, various
// things), 12 riding, 13-14 pet, 15 fishing, 16 costume, 17 guild war, 18 buff scroll, 19-21 time
// limited, 22 special, 23-25 product.
constexpr std::array<ContainerSpec, 15> kContainers = {{
    {"CNpcWeaponTrade", 94, 0, {0, 1, -1}, 2, {{{106, 0}, {107, 1}, {0, 0}}}, 2, {0, 1, 0}, kTabbed, false, false, false},
    {"CNpcLongWeaponTrade", 95, 0, {2, 3, 4}, 3, {{{108, 0}, {109, 1}, {110, 2}}}, 3, {0, 1, 2}, kTabbed, false, false, true},
    {"CNpcMagicWeaponTrade", 96, 0, {5, 6, -1}, 2, {{{111, 0}, {112, 1}, {0, 0}}}, 2, {0, 1, 0}, kTabbed, false, false, false},
    {"CNpcArmorTrade", 97, 0, {7, 8, -1}, 2, {{{113, 0}, {114, 1}, {0, 0}}}, 2, {0, 1, 0}, kTabbed, false, false, false},
    // Pages stored portion, scroll, various things; tab 1 shows various things, tab 2 the scrolls.
    {"CNpcEtcTrade", 98, 0, {9, 10, 11}, 3, {{{115, 0}, {116, 2}, {117, 1}}}, 3, {0, 2, 1}, kTabbed, false, false, false},
    {"CUICommonNpcTrade", 99, 0, {-1, -1, -1}, 0, {}, 0, {0, 0, 0}, kTabbed, false, false, false},
    {"CNpcRidingTrader", 101, 0, {12, -1, -1}, 1, {{{118, 0}, {0, 0}, {0, 0}}}, 1, {0, 0, 0}, kTabbed, false, false, false},
    {"CNpcPetTrader", 102, 0, {13, 14, -1}, 2, {{{0, 0}, {1, 1}, {0, 0}}}, 2, {0, 1, 0}, kPageOnly, true, true, false},
    {"CNpcFishingTrader", 103, 56, {15, -1, -1}, 1, {{{0, 0}, {0, 0}, {0, 0}}}, 1, {0, 0, 0}, kPageOnly, true, true, false},
    {"CNpcCostumeTrader", 104, 83, {16, -1, -1}, 1, {{{0, 0}, {0, 0}, {0, 0}}}, 1, {0, 0, 0}, kPageOnly, true, true, false},
    {"CNpcGuildWarTrader", 105, 106, {17, -1, -1}, 1, {{{0, 0}, {0, 0}, {0, 0}}}, 1, {0, 0, 0}, kPageOnly, true, true, false},
    {"CNpcBuffScrollTrader", 105, 109, {18, -1, -1}, 1, {{{0, 0}, {0, 0}, {0, 0}}}, 1, {0, 0, 0}, kPageOnly, true, true, false},
    {"CNpcTimelimitEquipTrade", 334, 154, {19, 20, 21}, 3, {{{0, 0}, {1, 1}, {2, 2}}}, 3, {0, 1, 2}, kTabbed, false, false, false},
    {"CNpcSpecialTrade", 353, 175, {22, -1, -1}, 1, {{{0, 0}, {0, 0}, {0, 0}}}, 1, {0, 0, 0}, kTabbed, false, false, false},
    {"CNpcProductTrader", 368, 0, {23, 24, 25}, 3, {{{0, 0}, {1, 1}, {2, 2}}}, 3, {0, 1, 2}, kTabbed, true, true, false},
}};

struct KindRow {
    int shopKind;
    int container;
};
// Each kind stands here once and each container is reached by exactly one kind. The gap at 264 is
// what makes that kind open nothing.
constexpr KindRow kShopKinds[] = {
    {257, kWeapon},    {258, kLongWeapon}, {259, kMagicWeapon}, {260, kArmor},      {261, kEtc},
    {262, kRiding_},   {263, kPet},        {265, kFishing},     {266, kCostume},    {267, kGuildWar},
    {268, kBuffScroll}, {269, kTimelimit}, {270, kSpecial},     {271, kProduct},    {1281, kCommon},
};

}  // namespace

const std::array<PageSpec, 26>& Pages() { return kPages; }
const std::array<ContainerSpec, 15>& Containers() { return kContainers; }

// Compares the kind with each row in turn, so the order of the rows does not matter: 262 yields
// kRiding_, which is index 6.
int ContainerOfShopKind(int shopKind) {
    for (const KindRow& row : kShopKinds)
        if (row.shopKind == shopKind) return row.container;
    // Callers have to test for -1 before they index Containers() with the result.
    return -1;
}

}  // namespace npctrade
