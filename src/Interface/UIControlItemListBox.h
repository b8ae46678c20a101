#pragma once
// The item list box: the framework's multi-column table. A header row of buttons (a click sorts by
// that column), one text-box template per column, rows of text cells, a selection bar and a scroll
// bar. Cells come from one global pool made at start-up; rows cleared from the list are kept in the
// control's own row pool.
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Interface/UIControlBase.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIControlButton;
class CUIControlImage;
class CUIControlScrollBar;
class CUIControlTextBox;

class StringItem2 {
public:
    StringItem2() = default;
    virtual ~StringItem2() = default;
    // Back to the values of a fresh cell.
    void Reset();

    std::string text;
    uint32_t colour = 0xFFFFFFFFu;
    bool hasAlignment = false;
    int alignment = 3;
    bool hasFont = false;
    int font = 2;
};

// The cells' pool, made at start-up with 200 cells.
class StringItem2Pool : public PoolTemplateClass<StringItem2>, public Singleton<StringItem2Pool> {
public:
    using Singleton<StringItem2Pool>::GetInstance;
    explicit StringItem2Pool(uint32_t count = 200) : PoolTemplateClass<StringItem2>(count) {}
};

class CUIListBoxItem2 {
public:
    CUIListBoxItem2() = default;
    // Every cell goes back to the cell pool.
    virtual ~CUIListBoxItem2();
    CUIListBoxItem2(const CUIListBoxItem2&) = delete;
    CUIListBoxItem2& operator=(const CUIListBoxItem2&) = delete;

    StringItem2* AddCell(const char* text);
    StringItem2* AddCell(const char* text, uint32_t colour, int alignment, int font);
    // Every cell back to the cell pool and no data: the row as new, ready for the row pool.
    void Clear();
    void RemoveCell(int index);
    StringItem2* GetCell(int index) const;
    int GetCellCount() const { return int(m_cells.size()); }
    // What the row stands for, as its window knows it (a key, looked up again when used).
    void SetData(uintptr_t data) { m_data = data; }
    uintptr_t GetData() const { return m_data; }

private:
    uintptr_t m_data = 0;
    StringItem2* TakeCell(const char* text);
    std::vector<StringItem2*> m_cells;
};

class CUIControlItemListBox : public CUIControlBase {
public:
    CUIControlItemListBox();
    ~CUIControlItemListBox() override;

    CUIListBoxItem2* AddItem(const char* text);
    CUIListBoxItem2* AddItem(const char* text, uint32_t colour, int alignment, int font);
    CUIListBoxItem2* GetItem(int index) const;
    int GetRowCount() const { return int(m_rows.size()); }
    void ResetContent();
    void SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    void SetTopIndex(int index);
    int GetTopIndex() const { return m_topRow; }
    void SetRowGap(int pixels);
    int GetRowGap() const { return m_rowGap; }
    void SetHeaderGap(int pixels) { m_headerGap = pixels; }
    int GetHeaderGap() const { return m_headerGap; }
    void SetFileValues(int first, int second) {
        m_fileValues[0] = first;
        m_fileValues[1] = second;
    }
    int GetFileValue(int i) const { return i == 0 || i == 1 ? m_fileValues[i] : 0; }
    void AddSortFlag(bool numeric) { m_numeric.push_back(numeric); }
    const std::vector<bool>& GetNumericColumns() const { return m_numeric; }
    void SetSortFlagCount(int count) { m_sortFlagCount = count; }
    int GetVisibleRowCount() const;
    int GetRowHeight() const { return m_rowHeight; }
    void SetItemListRect(int x, int y, int width, int height);
    // Sorts by the column of the last header click.
    void Sort();
    void SetSortColumn(int column) { m_sortColumn = column; }
    void SetSortable(bool on) { m_sortable = on; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool on) { m_changed = on; }
    const std::vector<CUIControlButton*>& GetRowButtons() const { return m_rowButtons; }
    const PoolTemplateClass<CUIListBoxItem2>& GetRowPool() const { return m_rowPool; }
    // The direction all item list boxes share: true ascending.
    static bool SortAscending();
    static void SetSortAscending(bool ascending);

    void Relayout() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int steps) override;
    void Show() override;
    void SetPosition(int x, int y) override { SetItemListRect(x, y, m_width, m_height); }

private:
    bool SelectByRowButton(bool release);

    int m_fileValues[2] = {};
    int m_headerGap = 0;
    int m_rowGap = 0;
    int m_topRow = 0;
    int m_selected = -1;
    int m_rowHeight = 0;
    int m_headerHeight = 0;
    int m_columnTextOffset = 0;
    int m_sortFlagCount = 0;
    int m_sortColumn = -1;
    bool m_changed = false;
    bool m_sortable = true;
    std::vector<CUIControlImage*> m_selectionPieces;
    CUIControlScrollBar* m_scrollBar = nullptr;
    std::vector<CUIControlButton*> m_headers;
    std::vector<bool> m_numeric;
    std::vector<CUIControlTextBox*> m_columns;
    std::vector<CUIControlImage*> m_frameImages;
    std::vector<CUIListBoxItem2*> m_rows;
    PoolTemplateClass<CUIListBoxItem2> m_rowPool;
    std::vector<CUIControlButton*> m_rowButtons;
};
