/*
 * Runs a multi-column table: it keeps rows of text cells, lays out a button per visible row, sorts
 * by a column and draws the result. Relayout picks the working parts out of the children by their
 * position, and SetItemListRect derives the row height, the row buttons and the scroll bar's range
 * from them, so Relayout has to come first. Rows and cells are taken from pools and given back
 * empty. m_topRow ties the parts together: button r stands for row m_topRow + r in drawing and in
 * clicks. The sort direction is one variable shared by all lists.
 */
#include "Interface/UIControlItemListBox.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// Header clicks flip this before sorting, so the first click after the start sorts descending.
bool g_sortAscending = true;

// A cell text read as a number: commas dropped, then a decimal integer (what does not parse is 0).
long long CellNumber(const std::string& text) {
    // Room for 63 characters and the terminator; further ones are dropped. "1,234,567" is read as
    // 1234567, and "12 pcs" as 12 because parsing stops at the blank.
    char digits[64];
    size_t n = 0;
    for (char c : text)
        if (c != ',' && n + 1 < sizeof digits) digits[n++] = c;
    digits[n] = '\0';
    // strtoll reports overflow through errno and does not clear it on success, so an old ERANGE
    // would turn a good number into 0.
    errno = 0;
    const long long value = std::strtoll(digits, nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

// Merge sort taking the right element first only when it strictly comes before: stable for any order.
template <typename Before>
void MergeSort(std::vector<CUIListBoxItem2*>& rows, std::vector<CUIListBoxItem2*>& scratch, size_t lo, size_t hi,
               const Before& before) {
    // Ends the recursion and also covers an empty list, where lo and hi are both 0.
    if (hi - lo < 2) return;
    const size_t mid = lo + (hi - lo) / 2;
    MergeSort(rows, scratch, lo, mid, before);
    MergeSort(rows, scratch, mid, hi, before);
    // Both halves are sorted now. On a tie the left element is taken, which keeps rows with equal
    // cells in their former order.
    size_t a = lo, b = mid, out = lo;
    while (a < mid && b < hi) scratch[out++] = before(rows[b], rows[a]) ? rows[b++] : rows[a++];
    while (a < mid) scratch[out++] = rows[a++];
    while (b < hi) scratch[out++] = rows[b++];
    // The merged run must be back in rows before returning, since the caller's merge reads rows
    // and not scratch. The other half's range is left alone.
    std::copy(scratch.begin() + std::ptrdiff_t(lo), scratch.begin() + std::ptrdiff_t(hi), rows.begin() + std::ptrdiff_t(lo));
}
}  // namespace

// ---- cells and rows ----

void StringItem2::Reset() {
    text.clear();
    colour = 0xFFFFFFFFu;
    hasAlignment = false;
    alignment = 3;
    hasFont = false;
    font = 2;
}

CUIListBoxItem2::~CUIListBoxItem2() { Clear(); }

// Leaves the row empty with data 0, the state in which ResetContent hands it to the row pool and
// AddItem expects to get it back.
void CUIListBoxItem2::Clear() {
    StringItem2Pool* pool = StringItem2Pool::GetInstance();
    for (StringItem2* cell : m_cells) {
        if (pool) pool->Free(cell);
        else delete cell;
    }
    m_cells.clear();
    m_data = 0;
}

// Appends a cell that the row owns until Clear or RemoveCell gives it back; pointers to it must
// not be used after that. Null text makes an empty cell.
StringItem2* CUIListBoxItem2::TakeCell(const char* text) {
    StringItem2Pool* pool = StringItem2Pool::GetInstance();
    StringItem2* cell = pool ? pool->Alloc() : new StringItem2();
    // Clear and RemoveCell free cells with their old contents, so a pooled cell can still hold
    // another row's text, colour and flags.
    cell->Reset();
    if (text) cell->text = text;
    m_cells.push_back(cell);
    return cell;
}

StringItem2* CUIListBoxItem2::AddCell(const char* text) { return TakeCell(text); }

StringItem2* CUIListBoxItem2::AddCell(const char* text, uint32_t colour, int alignment, int font) {
    StringItem2* cell = TakeCell(text);
    cell->colour = colour;
    // The two flags make the cell's own alignment and font win over the column's when Show draws
    // it; cells from the one-argument form follow the column.
    cell->hasAlignment = true;
    cell->alignment = alignment;
    cell->hasFont = true;
    cell->font = font;
    return cell;
}

void CUIListBoxItem2::RemoveCell(int index) {
    if (index < 0 || size_t(index) >= m_cells.size()) return;
    StringItem2* cell = m_cells[size_t(index)];
    if (StringItem2Pool* pool = StringItem2Pool::GetInstance()) pool->Free(cell);
    else delete cell;
    // The cells behind it move one place left and so are drawn and sorted under the previous
    // column.
    m_cells.erase(m_cells.begin() + index);
}

StringItem2* CUIListBoxItem2::GetCell(int index) const {
    return index >= 0 && size_t(index) < m_cells.size() ? m_cells[size_t(index)] : nullptr;
}

// ---- item list box ----

bool CUIControlItemListBox::SortAscending() { return g_sortAscending; }
void CUIControlItemListBox::SetSortAscending(bool ascending) { g_sortAscending = ascending; }

CUIControlItemListBox::CUIControlItemListBox() : CUIControlBase(kItemListBox), m_rowPool(200) {}

CUIControlItemListBox::~CUIControlItemListBox() {
    // Each row's destructor gives its cells back. Headers, columns, scroll bar and images are
    // children found by Relayout and are not deleted here.
    for (CUIListBoxItem2* row : m_rows) delete row;
    for (CUIControlButton* button : m_rowButtons) delete button;
}

CUIListBoxItem2* CUIControlItemListBox::AddItem(const char* text) {
    CUIListBoxItem2* row = m_rowPool.Alloc();
    // The text becomes the first column; the caller fills further columns with AddCell on the
    // returned row. The row goes to the end of the list, even of a sorted one, until Sort runs.
    row->AddCell(text);
    m_rows.push_back(row);
    // Laying out again is what tells the scroll bar about the new row count.
    SetItemListRect(m_x, m_y, m_width, m_height);
    return row;
}

CUIListBoxItem2* CUIControlItemListBox::AddItem(const char* text, uint32_t colour, int alignment, int font) {
    CUIListBoxItem2* row = m_rowPool.Alloc();
    row->AddCell(text, colour, alignment, font);
    m_rows.push_back(row);
    SetItemListRect(m_x, m_y, m_width, m_height);
    return row;
}

CUIListBoxItem2* CUIControlItemListBox::GetItem(int index) const {
    return index >= 0 && size_t(index) < m_rows.size() ? m_rows[size_t(index)] : nullptr;
}

void CUIControlItemListBox::ResetContent() {
    // Rows go back to the pool empty and are taken from it again: a list refreshed by every answer
    // keeps one set of rows instead of gathering them (and their cells) for ever.
    for (CUIListBoxItem2* row : m_rows) {
        // Clearing comes before freeing, or the next AddItem would get a row with old cells in
        // front of its own.
        row->Clear();
        m_rowPool.Free(row);
    }
    m_rows.clear();
    // The view goes back to the top with the bar, or new rows would stay out of sight.
    m_topRow = 0;
    m_selected = -1;
    if (m_scrollBar) m_scrollBar->SetPos(0);
}

// An index outside the rows clears the selection to -1 and leaves the view where it is.
void CUIControlItemListBox::SetCurSel(int index) { m_selected = index >= 0 && index < GetRowCount() ? index : -1; }

void CUIControlItemListBox::SetTopIndex(int index) {
    if (index < 0 || index >= GetRowCount()) return;
    m_topRow = index;
    const int visible = GetVisibleRowCount();
    // The last page stays full: with 30 rows and 10 visible, index 25 gives top row 20. A list
    // shorter than a page stays at 0.
    if (index + visible >= GetRowCount()) m_topRow = std::max(0, GetRowCount() - visible);
    if (m_scrollBar) m_scrollBar->SetPos(index);
}

void CUIControlItemListBox::SetRowGap(int pixels) {
    m_rowGap = pixels;
    SetItemListRect(m_x, m_y, m_width, m_height);
}

int CUIControlItemListBox::GetVisibleRowCount() const {
    const int divisor = m_rowGap + m_rowHeight;
    // n rows have n - 1 gaps between them, so one gap is added before dividing. Height 200, header
    // 20, header gap 4, row height 16 and gap 2 give 178 / 18 = 9 rows. The divisor is 0 without
    // columns and gap.
    return divisor != 0 ? (m_height + m_rowGap - m_headerHeight - m_headerGap) / divisor : 0;
}

// The order matters: row height and size are stored first because GetVisibleRowCount reads them,
// the count decides the number of buttons, and the bar's range comes last.
void CUIControlItemListBox::SetItemListRect(int x, int y, int width, int height) {
    // The tallest column template sets the height of every row.
    m_rowHeight = 0;
    for (const CUIControlTextBox* column : m_columns) m_rowHeight = std::max(m_rowHeight, column->GetHeight());
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // A header taller than the list would make the count negative.
    const int visible = std::max(0, GetVisibleRowCount());
    // Buttons are replaced only when their number changes; otherwise the same objects are just
    // moved, so adding rows does not recreate them.
    if (int(m_rowButtons.size()) != visible) {
        for (CUIControlButton* button : m_rowButtons) delete button;
        m_rowButtons.clear();
        for (int i = 0; i < visible; ++i) m_rowButtons.push_back(new CUIControlButton());
    }
    // With orientation 0 the bar stands left of the rows, which then start behind it.
    const int left = m_scrollBar && m_scrollBar->GetOrientation() == 0 ? x + m_scrollBar->GetWidth() : x;
    const int rowWidth = width - (m_scrollBar ? m_scrollBar->GetTrackWidth() : 0);
    int top = y + m_headerHeight + m_columnTextOffset + m_headerGap;
    for (CUIControlButton* button : m_rowButtons) {
        button->SetRect(left, top, rowWidth, m_rowHeight);
        top += m_rowHeight + m_rowGap;
    }
    if (m_scrollBar) m_scrollBar->SetRange(0, GetRowCount(), visible, m_topRow);
}

void CUIControlItemListBox::Sort() {
    // Nothing is sorted until a header click or SetSortColumn has named an existing column.
    if (m_sortColumn < 0 || m_headers.empty() || size_t(m_sortColumn) >= m_headers.size()) return;
    const int column = m_sortColumn;
    // A column without a flag of its own is compared as text.
    const bool numeric = size_t(column) < m_numeric.size() && m_numeric[size_t(column)];
    const bool ascending = g_sortAscending;
    auto before = [&](const CUIListBoxItem2* a, const CUIListBoxItem2* b) {
        const StringItem2* ca = a->GetCell(column);
        const StringItem2* cb = b->GetCell(column);
        // A row without this cell counts as neither before nor after any other. That is no strict
        // ordering, as std::sort would demand, but the merge stays within its ranges whatever the
        // answers are.
        if (!ca || !cb) return false;
        if (numeric) {
            const long long x = CellNumber(ca->text), y = CellNumber(cb->text);
            return ascending ? x < y : x > y;
        }
        // As text "10" comes before "9", so number columns need their flag.
        const int order = std::strcmp(ca->text.c_str(), cb->text.c_str());  // unsigned bytes
        return ascending ? order < 0 : order > 0;
    };
    std::vector<CUIListBoxItem2*> scratch(m_rows.size());
    MergeSort(m_rows, scratch, 0, m_rows.size(), before);
}

void CUIControlItemListBox::Relayout() {
    // These lists hold plain pointers to children, so Relayout has to run again whenever the
    // children change, before anything uses the lists.
    m_selectionPieces.clear();
    m_scrollBar = nullptr;
    m_headers.clear();
    m_columns.clear();
    m_frameImages.clear();
    for (size_t i = 0; i < m_children.size() && i < 5; ++i) {
        CUIControlBase* child = m_children[i];
        switch (i) {
            case 0:
                for (size_t k = 0; k < child->GetChildCount(); ++k)
                    if (auto* image = dynamic_cast<CUIControlImage*>(child->GetChild(k))) m_selectionPieces.push_back(image);
                break;
            // A child of another type leaves the pointer null, and the list then works without a
            // bar.
            case 1: m_scrollBar = dynamic_cast<CUIControlScrollBar*>(child); break;
            case 2:
                m_headerHeight = child->GetHeight();
                for (size_t k = 0; k < child->GetChildCount(); ++k)
                    if (auto* button = dynamic_cast<CUIControlButton*>(child->GetChild(k))) m_headers.push_back(button);
                break;
            case 3:
                for (size_t k = 0; k < child->GetChildCount(); ++k)
                    if (auto* text = dynamic_cast<CUIControlTextBox*>(child->GetChild(k))) {
                        m_columns.push_back(text);
                        // The offset is one value for the list: with several columns the last
                        // one's counts. It shifts the row buttons down.
                        m_columnTextOffset = text->GetOffsetY();
                    }
                break;
            case 4:
                // The nine frame pieces; the frame window that draws them belongs to the main interface.
                for (size_t k = 0; k < child->GetChildCount(); ++k)
                    if (auto* image = dynamic_cast<CUIControlImage*>(child->GetChild(k))) m_frameImages.push_back(image);
                break;
        }
    }
}

void CUIControlItemListBox::Show() {
    if (!m_visible) return;
    for (CUIControlButton* header : m_headers) header->Show();
    // The selection bar goes under the row texts: drawn after them on the same layer it would hide
    // the selected row's text.
    const int onScreen = m_selected - m_topRow;
    // A selected row that is scrolled out has no button. Selected 12 with top row 10 lights button
    // 2; with top row 13 the difference is -1 and no bar is drawn.
    if (m_selected >= 0 && onScreen >= 0 && size_t(onScreen) < m_rowButtons.size() && m_selectionPieces.size() == 3) {
        const CUIControlButton* button = m_rowButtons[size_t(onScreen)];
        ThreePieceBar bar;
        bar.left = m_selectionPieces[0];
        bar.middle = m_selectionPieces[1];
        bar.right = m_selectionPieces[2];
        bar.leftW = bar.left->GetWidth();
        bar.leftH = bar.left->GetHeight();
        bar.rightW = bar.right->GetWidth();
        bar.rightH = bar.right->GetHeight();
        bar.step = bar.middle->GetWidth();
        bar.middleHeight = button->GetHeight();
        const int x = button->GetX(), w = button->GetWidth();
        // For a row at x 100, 200 wide, with end pieces of 8, the right piece starts at 292 and
        // the middle fills 184 pixels from 108 on.
        DrawThreePieceBar(bar, x, button->GetY(), x + w - bar.rightW, w - bar.leftW - bar.rightW);
    }
    FontClass* fonts = FontClass::GetInstance();
    // Without fonts the texts are left out, but the header, the selection and the bar are still
    // drawn.
    for (size_t r = 0; r < m_rowButtons.size() && fonts; ++r) {
        const CUIListBoxItem2* row = GetItem(m_topRow + int(r));
        if (!row) break;
        const int by = m_rowButtons[r]->GetY();
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const StringItem2* cell = row->GetCell(int(c));
            if (!cell) break;
            const CUIControlTextBox* column = m_columns[c];
            // Across, the text follows the column; down, it follows the row button. Colour is
            // always the cell's and shadow always the column's.
            fonts->DrawText(cell->hasFont ? cell->font : column->GetFontIndex(),
                            {column->GetX(), by, column->GetX() + column->GetWidth(), by + column->GetHeight()},
                            cell->hasAlignment ? cell->alignment : column->GetAlignment(), cell->colour, 2,
                            column->GetShadow(), cell->text.c_str());
        }
    }
    if (m_scrollBar) m_scrollBar->Show();
}

bool CUIControlItemListBox::OnLButtonDown() {
    if (!m_enabled || !CursorInside()) return false;
    if (m_scrollBar && m_scrollBar->OnLButtonDown()) {
        // The bar has already moved itself; the view is brought after it.
        SetTopIndex(m_scrollBar->GetPos());
        return true;
    }
    for (size_t i = 0; i < m_headers.size(); ++i) {
        if (!m_headers[i]->OnLButtonDown()) continue;
        if (m_sortable) {
            m_sortColumn = int(i);
            g_sortAscending = !g_sortAscending;
            Sort();
        }
        // A header takes the click even when the list does not sort.
        return true;
    }
    for (CUIControlButton* button : m_rowButtons)
        if (button->OnLButtonDown()) return true;
    return false;
}

bool CUIControlItemListBox::SelectByRowButton(bool release) {
    for (size_t r = 0; r < m_rowButtons.size(); ++r) {
        const bool took = release ? m_rowButtons[r]->OnLButtonUp() : m_rowButtons[r]->OnLButtonDblClk();
        if (!took) continue;
        // Top row 20 and button 3 select row 23. A button below the last row clears the selection,
        // as SetCurSel refuses the index.
        SetCurSel(m_topRow + int(r));
        // A double click selects without raising the changed flag.
        if (release) m_changed = true;
        return true;
    }
    return false;
}

bool CUIControlItemListBox::OnLButtonUp() {
    if (!m_enabled) return false;
    // There is no cursor test here, so a release outside the list still reaches the bar and can
    // end a drag.
    if (m_scrollBar && m_scrollBar->OnLButtonUp()) {
        SetTopIndex(m_scrollBar->GetPos());
        return true;
    }
    return SelectByRowButton(true);
}

bool CUIControlItemListBox::OnLButtonDblClk() {
    if (!m_enabled) return false;
    return SelectByRowButton(false);
}

bool CUIControlItemListBox::OnMouseMove() {
    if (!m_enabled) return false;
    if (m_scrollBar && m_scrollBar->IsDragging()) {
        const int before = m_scrollBar->GetPos();
        m_scrollBar->OnMouseMove();
        // The top row is set again only when the drag really moved the position.
        if (m_scrollBar->GetPos() != before) SetTopIndex(m_scrollBar->GetPos());
        return true;
    }
    if (m_scrollBar) m_scrollBar->OnMouseMove();
    for (CUIControlButton* button : m_rowButtons) button->OnMouseMove();
    return false;
}

bool CUIControlItemListBox::OnMouseWheel(int steps) {
    if (!m_enabled || !CursorInside()) return false;
    if (m_scrollBar && m_scrollBar->OnMouseWheel(steps)) {
        SetTopIndex(m_scrollBar->GetPos());
        return true;
    }
    return false;
}
