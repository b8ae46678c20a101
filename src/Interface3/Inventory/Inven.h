#pragma once
// The bodies of the inventory window: one panel per inventory size (6 to 60 cells) with the cells,
// the bag tabs, the money field, the weight gauge, the trash can, the close button and the title
// bar by which the inventory window is dragged. The owner shows the body whose cell count equals
// the slot count of the shown inventory; a body always works on the slot manager's current
// inventory and sends nothing itself: drops go through the owner.
#include "Interface/UIBase.h"

#include <vector>

class CItemInventory;
class CUIControlBase;
class CUIControlButton;
class NuvorItem;

// Where a body finds its controls. The standard layout with N cells puts the money, gauge and
// extra tab group at N + k; the 6-cell layout shifts that group.
struct InvenLayout {
    int cells;
    const char* file;
    int requiredControls;  // with exactControls false: at least this many
    bool exactControls;
    int moneyButton, moneyText, moneyImage, gauge, blinkA, blinkB, weightText, fourthTab, transferButton, tabPicture;
    // Control ranges [first, last] the control pass does not draw.
    std::vector<std::pair<int, int>> notDrawn;
    bool hoverWhileDrawing;  // the hover item is found while the cells are drawn
    bool socketAtOnce;       // a right click opens the socket window while its information is still asked
    bool quietBagIcon;       // the bag picked from a tab shows its icon without a missing-icon report
};

// The standard layout of an N-cell body.
InvenLayout StandardInvenLayout(int cells, const char* file, int requiredControls, bool exact);

class CInven : public CUIBase {
public:
    static constexpr int kTitleBar = 0, kCloseButton = 1, kTrashCan = 2, kMainTab = 3, kFirstCell = 6;
    // Carried kind of a window shortcut icon lying on the screen.
    static constexpr int kScreenIconKind = 8;

    CInven(CItemInventory* owner, int x, int y, int width, int height, InvenLayout layout);
    ~CInven() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float) override {}
    void Show() override;
    void Activate() override {}
    void Deactivate() override {}
    void SetRect(int x, int y, int width, int height) override;
    virtual void DrawWeightGauge();

    int GetCellCount() const { return m_layout.cells; }
    const InvenLayout& GetLayout() const { return m_layout; }
    const std::vector<CUIControlButton*>& Cells() const { return m_cells; }
    int GetHoveredTab() const { return m_hoveredTab; }
    // The cell control index of a slot; -1 outside the body.
    int CellIndexOfSlot(int slot) const { return slot >= 0 && slot < m_layout.cells ? kFirstCell + slot : -1; }
    // The bag tab controls: tab 1 (main) .. 4, the fourth one N + 20.
    int TabControl(int tab) const;

    // The percentage text of the carried weight and the info-box text of that load.
    static int WeightHintText(float percent);
    // The gauge width for a load: carried x (image width / 2) / maximum in whole numbers.
    static int GaugeWidth(int carried, int maximum, int imageWidth);

protected:
    // The cells' part of a release; applied is false when the release was over no cell.
    bool DropDispatch(bool& applied);
    void DrawItems();
    CUIControlButton* Button(int index) const;
    bool IsDrawnByControlPass(int index) const;

    CItemInventory* m_owner;
    InvenLayout m_layout;
    CUIControlBase* m_gauge = nullptr;
    CUIControlBase* m_blinkA = nullptr;
    CUIControlBase* m_blinkB = nullptr;
    CUIControlBase* m_weightText = nullptr;
    bool m_moneyTextHovered = false;
    std::vector<CUIControlButton*> m_cells;
    int m_grabX = 0, m_grabY = 0;
    int m_hoveredTab = -1;
    static bool s_blink;
};

class CInven6Cell : public CInven {
public:
    CInven6Cell(CItemInventory* owner, int x, int y, int width, int height);
};
class CInven12Cell : public CInven {
public:
    CInven12Cell(CItemInventory* owner, int x, int y, int width, int height);
};
class CInven18Cell : public CInven {
public:
    CInven18Cell(CItemInventory* owner, int x, int y, int width, int height);
};
class CInven24Cell : public CInven {
public:
    CInven24Cell(CItemInventory* owner, int x, int y, int width, int height);
};
class CInven30Cell : public CInven {
public:
    CInven30Cell(CItemInventory* owner, int x, int y, int width, int height);
};
// 36, 42, 48, 54 or 60 cells; control N + k lies at 60 + k - (60 - N).
class CInvenExtendCell : public CInven {
public:
    CInvenExtendCell(CItemInventory* owner, int x, int y, int width, int height, int cells);
    int GetCellOffset() const { return 60 - m_layout.cells; }
};
