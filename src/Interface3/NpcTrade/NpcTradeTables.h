#pragma once
// What tells the NPC shop's goods pages and tab containers apart: one row a page, one row a
// container, and which container each shop kind opens. The classes read their row; the rows are the
// only place the shop's numbers live.
#include <array>
#include <cstddef>
#include <cstdint>

namespace npctrade {

// What one of a page's controls 36..38 does.
struct ExtraControl {
    enum Kind : uint8_t { kNone, kTab, kCouponBuy };
    Kind kind = kNone;
    int value = 0;  // the container's SelectTab value of a tab button
};

// Which half of a click a page ignores while its count input is open.
enum class CountInputGuard : uint8_t { kPress, kRelease };

// How a page differs from the plain one.
enum class PageVariant : uint8_t {
    kPlain,
    // Reads its scroll position from the bar, ignores bar drags, reports no missing script.
    kRiding,
    // Draws its controls before the cells and shows the plain price (no mode-2 factor, no tax).
    kControlsFirstPlainPrice,
};

struct PageSpec {
    const char* className;
    int windowId;
    const char* layout;
    int controlCount;
    int shopInventory;
    int container;  // index into Containers()
    std::array<ExtraControl, 3> extra;  // controls 36, 37, 38
    int firstMarker;  // first of the three price markers; -1 none
    bool markersByModeAlways;  // the mode rule applies whatever switch 28 says
    CountInputGuard guard;
    PageVariant variant;
    const char* module;  // the source path of missing-script reports
};

// How a container answers SelectTab.
enum class TabRule : uint8_t {
    // Deactivates the current page, maps the value to a tab and activates the tab's page.
    kTabbed,
    // Deactivates the current page and makes the named page current without activating it.
    kPageOnly,
};

struct TabMapping {
    int value;
    int tab;
};

struct ContainerSpec {
    const char* className;
    int windowId;
    int contentSwitch;  // 0: always made
    std::array<int, 3> pages;  // page rows in order, -1 unused
    int pageCount;
    std::array<TabMapping, 3> tabs;  // SelectTab value -> tab (kTabbed) or page (kPageOnly)
    int tabCount;
    std::array<int, 3> pageOfTab;  // kTabbed: the page index a tab shows on Activate
    TabRule rule;
    bool placesAllPages;  // SetPosition places every page (else only the current one)
    bool keepsPage;  // Deactivate keeps the current page (SelectTab (0) at construction)
    bool arrowTabGuarded;  // tab 2 is refused, and shows tab 0, while the shop-page flag is set
};

// The 26 goods pages and the 15 containers, in the shop frame's order (index 5 is the common shop,
// which has no pages).
const std::array<PageSpec, 26>& Pages();
const std::array<ContainerSpec, 15>& Containers();
constexpr int kCommonShopContainer = 5;

// The container a shop kind opens (index into Containers()), -1 for none (kind 264, unknown kinds).
// Content switches are not looked at here.
int ContainerOfShopKind(int shopKind);

// Count of goods cells and their first control; scroll rows are six cells wide.
constexpr int kCellCount = 30;
constexpr int kFirstCell = 4;
constexpr int kCellsPerRow = 6;
constexpr int kShownRows = 5;
constexpr int kPriceText = 34;
constexpr int kScrollBar = 35;

}  // namespace npctrade
