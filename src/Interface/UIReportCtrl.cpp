/*
 * Draws tables of text cells over the rows of a list box or tree and keeps those tables by name
 * for a window. Creating a report ties it to one control and registers it for that control's show
 * call; columns are added next, and each new cell goes to the end of its column. The host gets one
 * blank row when a column first reaches that row, so the host's rows and the cell indexes have to
 * advance together. Drawing takes positions from the host and text from the table. Clearing
 * empties both sides at once but keeps the columns, so refilling needs no new setup.
 */
#include "Interface/UIReportCtrl.h"

#include "Interface/UIBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTree.h"
#include "Text/FontClass.h"
#include "platform/Clock.h"

namespace KavelUIHelper {

namespace {

constexpr int kTreeRowHeight = 18;
constexpr int kLayer = 2;

}  // namespace

// Tree reports draw with this index; a list report asks its list box for the font instead.
int UIReportTreeCtrl::s_fontIndex = 2;

// ---- ReportTable ----

const ReportColumn* ReportTable::GetColumn(uint32_t key) const {
    auto it = m_columns.find(key);
    return it == m_columns.end() ? nullptr : it->second.get();
}

// The writable form of GetColumn, used to append cells; null for an unknown key.
ReportColumn* ReportTable::FindColumn(uint32_t key) {
    auto it = m_columns.find(key);
    return it == m_columns.end() ? nullptr : it->second.get();
}

// With key 1 (width 100) at x 0 and key 3 at x 100, adding key 2 also gives x 100, so it overlaps
// column 3. Increasing key order avoids this.
bool ReportTable::AddColumnEntry(uint32_t key, const std::string& header, int32_t width) {
    // A taken key leaves the existing column, its width and its cells untouched.
    if (m_columns.count(key)) return false;
    auto column = std::make_unique<ReportColumn>();
    // Placed after the columns with smaller keys; columns already there do not move.
    for (const auto& [other, entry] : m_columns)
        if (other < key) column->x += entry->width;
    column->width = width;
    column->header = header;
    m_columns.emplace(key, std::move(column));
    return true;
}

// The columns keep their place and width. The row marks must go together with the cells: if row 0
// stayed marked, the next first cell would get no host row.
void ReportTable::ClearCells() {
    for (auto& [key, column] : m_columns) column->cells.clear();
    m_rowsPresent.clear();
    m_rowValues.clear();
}

// ---- UIReportCtrl ----

UIReportCtrl::UIReportCtrl(CUIControlListBox* listBox, UIHelperBase* owner) : m_owner(owner), m_listBox(listBox) {
    // The report is registered under the list box's id. Without a list box it refuses cells and
    // draws nothing.
    if (m_listBox && m_owner) m_owner->RegisterShowCall(m_listBox->GetId(), this);
}

UIReportCtrl::~UIReportCtrl() = default;

bool UIReportCtrl::AddColumn(uint32_t key, const std::string& header, int32_t width) {
    return AddColumnEntry(key, header, width);
}

// No row is passed: the cell lands at the column's current length. With two cells in column A and
// one in column B, the next B cell goes to row 1, whose list row already exists. Leaving out a
// cell therefore moves the later cells of that column up a row, so pass an empty text for a blank
// cell.
bool UIReportCtrl::AddCell(uint32_t key, const std::string& text, int alignment, int colourIndex) {
    ReportColumn* column = FindColumn(key);
    if (!m_listBox || !column) return false;
    const int row = int(column->cells.size());
    if (!m_rowsPresent.count(row)) {
        m_rowsPresent[row] = true;
        // The list row's own text is just a space, because ShowCall draws the readable text over
        // it.
        m_listBox->AddString(" ", colourIndex, true, 15, 0, 0, 2);
    }
    column->cells.push_back({text, ListRowColour(colourIndex), alignment});
    return true;
}

// Both sides restart together, so the next cell is row 0 in the table and in the list box.
void UIReportCtrl::Clear() {
    if (m_listBox) m_listBox->ResetContent();
    ClearCells();
}

// Here r counts lines on screen and row counts lines of data. At scroll position 5 with font
// height 12 and spacing 4, r = 2 draws row 7 at 32 pixels below the first line.
void UIReportCtrl::ShowCall() {
    FontClass* fonts = FontClass::GetInstance();
    if (!m_listBox || m_columns.empty() || !fonts) return;
    const int first = m_listBox->GetScrollPos();
    const int rows = m_listBox->GetVisibleRowCount();
    const int step = m_listBox->GetFontHeight() + m_listBox->GetLineSpacing();
    const int left = m_listBox->GetX() + m_listBox->GetLeftMargin();
    for (int r = 0; r < rows; ++r) {
        const int row = first + r;
        const int top = m_listBox->GetY() + m_listBox->GetTopMargin() + r * step;
        for (const auto& [key, column] : m_columns) {
            // Columns can differ in length and the list can have more visible lines than rows, so
            // the bound is checked for each column.
            if (row < 0 || size_t(row) >= column->cells.size()) continue;
            const ReportCell& cell = column->cells[size_t(row)];
            const gfx::Rect rect{left + column->x, top, left + column->x + column->width,
                                 top + m_listBox->GetFontHeight()};
            fonts->DrawText(m_listBox->GetFont(), rect, cell.alignment, cell.colour, kLayer,
                            m_listBox->GetItemShadow(row), cell.text.c_str());
        }
    }
}

// ---- UIReportTreeCtrl ----

UIReportTreeCtrl::UIReportTreeCtrl(CUIControlTree* tree, UIHelperBase* owner) : m_owner(owner), m_tree(tree) {
    if (!m_tree || !m_owner) return;
    m_tree->SetFixedItemWidth(true);
    m_owner->RegisterShowCall(m_tree->GetId(), this);
}

UIReportTreeCtrl::~UIReportTreeCtrl() = default;

// The total grows only for an accepted column. Clear leaves it alone because the columns stay.
bool UIReportTreeCtrl::AddColumn(uint32_t key, const std::string& header, int32_t width) {
    if (!AddColumnEntry(key, header, width)) return false;
    m_totalWidth += width;
    return true;
}

// The parent, blink flag and check box settings count only for the call that opens the row. Later
// columns of that row store their cell and still return null, so null alone does not mean failure.
CUITreeItem* UIReportTreeCtrl::AddTreeRow(int parentId, uint32_t key, const std::string& text, int alignment,
                                          int colourIndex, int blinkFlag, bool withCheckBox, bool checked) {
    ReportColumn* column = FindColumn(key);
    if (!m_tree || !column) return nullptr;
    const int row = int(column->cells.size());
    const uint32_t colour = ListRowColour(colourIndex);
    CUITreeItem* node = nullptr;
    if (!m_rowsPresent.count(row)) {
        m_rowsPresent[row] = true;
        // The node takes the colour of the cell that opened the row; other columns may use
        // different colours without changing it.
        node = withCheckBox ? m_tree->InsertItemWithCheck(parentId, " ", intptr_t(colour), blinkFlag, true, checked)
                            : m_tree->InsertItem(parentId, " ", intptr_t(colour), blinkFlag);
    }
    column->cells.push_back({text, colour, alignment});
    return node;
}

void UIReportTreeCtrl::Clear() {
    if (m_tree) m_tree->DeleteAllItems();
    ClearCells();
}

// Cells are looked up by node id, not by position among the visible items, so a row keeps its text
// wherever its node appears. This relies on the nodes being inserted through AddTreeRow: a node
// added directly would take an id and shift the later rows.
void UIReportTreeCtrl::ShowCall() {
    FontClass* fonts = FontClass::GetInstance();
    if (!m_tree || m_columns.empty() || !fonts) return;
    // Read once per frame, so all blinking rows appear and vanish together.
    const bool blinkShows = CUITreeItem::BlinkShows(plat::TickCount());
    for (const CUITreeItem* node : m_tree->GetVisibleItems()) {
        const int id = node->GetItemId();
        // Id 0 would wrap to a huge index in the subtraction below.
        if (id <= 0) continue;
        if ((node->GetFlag() != 0 || node->IsBlink()) && !blinkShows) continue;
        // Row r is shown on node r + 1: after a clear the tree numbers its nodes from 1 again.
        const size_t row = size_t(id - 1);
        for (const auto& [key, column] : m_columns) {
            if (row >= column->cells.size()) continue;
            const ReportCell& cell = column->cells[row];
            // Column offsets are relative to the node, so a node placed further right shifts its
            // whole row.
            const int left = node->GetX() + column->x;
            const gfx::Rect rect{left, node->GetY(), left + column->width, node->GetY() + kTreeRowHeight};
            fonts->DrawText(s_fontIndex, rect, cell.alignment, cell.colour, kLayer, 0, cell.text.c_str());
        }
    }
}

// ---- helper maps ----

UIHelperReportCtrl::~UIHelperReportCtrl() = default;

// A cast across the object: it succeeds when the full object also derives from CUIBase, though the
// report interface itself does not.
CUIBase* ReportOwner(UIHelperReportCtrl* reports) { return dynamic_cast<CUIBase*>(reports); }
CUIBase* ReportOwner(UIHelperReportTreeCtrl* reports) { return dynamic_cast<CUIBase*>(reports); }

// Everything is checked before the report is made, so a false answer leaves the map and the window
// as they were.
bool UIHelperReportCtrl::CreateReportCtrl(CUIBase* window, int controlIndex, const std::string& name) {
    if (!window) window = GetReportOwner();
    auto* helper = dynamic_cast<UIHelperBase*>(window);
    CUIControlBase* control = window ? window->GetControl(controlIndex) : nullptr;
    if (!helper || !control || control->GetType() != CUIControlBase::kListBox || m_reports.count(name)) return false;
    auto* list = dynamic_cast<CUIControlListBox*>(control);
    if (!list) return false;
    // The map owns the report, while the window's helper is handed a plain pointer to it by the
    // constructor.
    m_reports.emplace(name, std::make_unique<UIReportCtrl>(list, helper));
    return true;
}

// The pointer stays good when further reports are added, since the map holds each one through a
// unique_ptr.
UIReportCtrl* UIHelperReportCtrl::GetReport(const std::string& name) const {
    auto it = m_reports.find(name);
    return it == m_reports.end() ? nullptr : it->second.get();
}

// False covers both an unknown report name and a taken column key.
bool UIHelperReportCtrl::AddColumn(const std::string& name, uint32_t key, const std::string& header, int32_t width) {
    UIReportCtrl* report = GetReport(name);
    return report && report->AddColumn(key, header, width);
}

bool UIHelperReportCtrl::AddCell(const std::string& name, uint32_t key, const std::string& text, int alignment,
                                 int colourIndex) {
    UIReportCtrl* report = GetReport(name);
    return report && report->AddCell(key, text, alignment, colourIndex);
}

void UIHelperReportCtrl::ClearReport(const std::string& name) {
    if (UIReportCtrl* report = GetReport(name)) report->Clear();
}

UIHelperReportTreeCtrl::~UIHelperReportTreeCtrl() = default;

// Names are separate from those of the list reports, because each interface has its own map.
bool UIHelperReportTreeCtrl::CreateReportTreeCtrl(CUIBase* window, int controlIndex, const std::string& name) {
    if (!window) window = GetReportOwner();
    auto* helper = dynamic_cast<UIHelperBase*>(window);
    CUIControlBase* control = window ? window->GetControl(controlIndex) : nullptr;
    if (!helper || !control || control->GetType() != CUIControlBase::kTree || m_reports.count(name)) return false;
    auto* tree = dynamic_cast<CUIControlTree*>(control);
    if (!tree) return false;
    m_reports.emplace(name, std::make_unique<UIReportTreeCtrl>(tree, helper));
    return true;
}

UIReportTreeCtrl* UIHelperReportTreeCtrl::GetReport(const std::string& name) const {
    auto it = m_reports.find(name);
    return it == m_reports.end() ? nullptr : it->second.get();
}

bool UIHelperReportTreeCtrl::AddColumn(const std::string& name, uint32_t key, const std::string& header,
                                       int32_t width) {
    UIReportTreeCtrl* report = GetReport(name);
    return report && report->AddColumn(key, header, width);
}

// An unknown report name also gives null, just like a cell added to an existing row.
CUITreeItem* UIHelperReportTreeCtrl::AddTreeRow(int parentId, const std::string& name, uint32_t key,
                                                const std::string& text, int alignment, int colourIndex,
                                                int blinkFlag, bool withCheckBox, bool checked) {
    UIReportTreeCtrl* report = GetReport(name);
    return report ? report->AddTreeRow(parentId, key, text, alignment, colourIndex, blinkFlag, withCheckBox, checked)
                  : nullptr;
}

void UIHelperReportTreeCtrl::ClearReport(const std::string& name) {
    if (UIReportTreeCtrl* report = GetReport(name)) report->Clear();
}

}  // namespace KavelUIHelper
