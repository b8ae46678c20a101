#pragma once
// The list box (rows of text in up to five columns, with a scroll bar; the chat windows' lines and
// the lists of many windows) and the combo box (a face with a drop-down list box).
// Added texts are split into rows that fit the list's width; rows come from the list box's own pool
// and the oldest rows are dropped beyond the maximum. Chat lines carry link records (ChattingLinkInfo).
#include "EngineLib/Src/actor/PoolTemplate.h"
#include "Interface/UIControlBase.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CChattingLinkInfo;
class CUIControlButton;
class CUIControlImage;
class CUIControlScrollBar;
class CUIFlexibleSizeWindow;

// The row colours by colour index (66 entries); an index outside them gives white (index 13).
uint32_t ListRowColour(int index);

class CUIListBoxItem {
public:
    CUIListBoxItem() = default;
    virtual ~CUIListBoxItem();
    CUIListBoxItem(const CUIListBoxItem&) = delete;
    CUIListBoxItem& operator=(const CUIListBoxItem&) = delete;

    // Back to the values of a fresh row (extra data deleted); strings keep their storage.
    void Reset();
    void DeleteExtraData();

    std::string text;
    int colour = 13;
    int colour2 = 13;
    intptr_t data = 0;
    bool selectable = false;
    bool enabled = true;
    uint8_t rowFlag = 0;
    std::string extra[4];
    int shadow = 1;
    int styleA = 0, styleB = 0;
    int16_t styleC = 0;
    bool styled = false;
    // Drawn ringed by the two outline colours (chat rows only).
    bool outline = false;
    uint32_t outlineColours[2] = {0xFF000000u, 0xFF000000u};
    std::map<std::string, KavelUIHelper::CExtraData*> extraData;
};

class CUIControlListBox : public CUIControlBase {
public:
    static constexpr int kMaxTextBytes = 2048;
    static constexpr int kDefaultMaxItems = 500;

    CUIControlListBox();
    ~CUIControlListBox() override;

    // ---- adding ----
    // The number of rows added when selectable, else 0.
    int AddString(const char* text, int colour = 13, bool selectable = false, int unused1 = 0, int unused2 = 0,
                  uint8_t rowFlag = 0, int shadow = 1);
    int AddStringWithTag(const char* text, const char* tag, int colour = 13, bool selectable = false, int unused1 = 0,
                         int unused2 = 0, uint8_t rowFlag = 0, int shadow = 1);
    int AddStringWithTwoTags(const char* text, const char* tag1, const char* tag2, int colour = 13,
                             bool selectable = false, int unused1 = 0, int unused2 = 0, uint8_t rowFlag = 0,
                             int shadow = 1);
    int AddStringWithFourTags(const char* text, const char* tag1, const char* tag2, const char* tag3,
                              const char* tag4, int colour = 13, bool selectable = false, int unused1 = 0,
                              int unused2 = 0, uint8_t rowFlag = 0, int shadow = 1);
    // Rows drawn in the engine's own font (size = engine font size).
    int AddStyledString(const char* text, int styleA, int styleB, int16_t styleC, int colour, bool selectable,
                        int unused, uint8_t rowFlag, int engineFontSize);
    // When keep is set: lays the record's links out on the row the next text takes, keeps the record
    // with the list and registers it with the global list of link records.
    void AddLinkRecord(CChattingLinkInfo* record, bool keep, const char* text);
    void AddLinkRecordB(CChattingLinkInfo* record, int codePage, bool keep, const char* text);

    // ---- reading and changing ----
    CUIListBoxItem* GetItem(int index) const;
    CUIListBoxItem* GetItemAt(int index) const { return GetItem(index); }
    const char* GetItemText(int index) const;
    const char* GetCurSelText() const { return GetItemText(m_selected); }
    void SetItemData(int index, intptr_t value);
    intptr_t GetItemData(int index) const;
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int GetItemShadow(int index) const;
    int GetCount() const { return int(m_items.size()); }
    int GetCurSel() const { return m_selected; }
    void SetCurSel(int index) { m_selected = index; }
    int GetHoverIndex() const { return m_hovered; }
    int GetPressedRow() const { return m_pressedRow; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool on) { m_changed = on; }
    int GetScrollPos() const { return m_scrollPos; }
    void SetScrollPos(int position);
    int GetVisibleRowCount() const;
    // The height the rows it shows take with its top margin above and below them, at most its own; its
    // whole height before its font is known, 0 with no row.
    int ShownRowsHeight() const;
    int GetPageRows() const { return m_pageRows; }
    void SetFont(int fontIndex);
    int GetFont() const { return m_font; }
    int GetFontHeight() const { return m_fontHeight; }
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const { return column >= 0 && column < 5 ? m_columns[column] : 0; }
    void SetLineSpacing(int spacing);
    int GetLineSpacing() const { return m_lineSpacing; }
    // Top extra, left and right margins (from the layout file).
    void SetMargins(int top, int left, int right) {
        m_topExtra = top;
        m_leftMargin = left;
        m_rightMargin = right;
    }
    int GetTopMargin() const { return m_topExtra; }
    int GetLeftMargin() const { return m_leftMargin; }
    int GetRightMargin() const { return m_rightMargin; }
    void SetLayoutFlag(bool on) { m_fileFlag = on; }
    bool GetLayoutFlag() const { return m_fileFlag; }
    void SetMaxItems(int count) { m_maxItems = count; }
    int GetMaxItems() const { return m_maxItems; }
    void SetAllSelectable(bool on) { m_allSelectable = on; }
    void SetCentred(bool on) { m_centred = on; }
    CUIControlScrollBar* GetScrollBar() const { return m_scrollBar; }
    const std::vector<CUIControlButton*>& GetRowButtons() const { return m_rowButtons; }
    const std::vector<CChattingLinkInfo*>& GetLinkRecords() const { return m_links; }
    const PoolTemplateClass<CUIListBoxItem>& GetPool() const { return m_pool; }

    void SetListRect(int x, int y, int width, int height);
    void ResetLayout();
    bool RemoveItem(int index);
    void ResetContent();
    void RebuildRows();
    int CountSelectableBefore() const;
    bool NeedsWrap(const char* text) const;
    int GetFitLength(const char* text) const;
    // The first row a wrapped text gets: its length (0 when the text fits) and where the next row
    // starts, after the blanks the break drops.
    int GetRowBreak(const char* text, size_t& next) const;
    int GetWideFitLength(const char* text, int codePage) const;
    // The text limit of a row: list width minus the scroll bar's width and the margins.
    int TextLimit() const;
    // The chat window's link requests, passed to the link records.
    bool ClickLinks(int firstRow, int rowHeight, int ownerId, int x, int y);
    void DrawLinks(int firstRow, int rowHeight, int ownerId, int x, int y, int font);

    void Relayout() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int steps) override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    struct RowStyle {
        int colour = 13;
        bool selectable = false;
        uint8_t rowFlag = 0;
        int shadow = 1;
        const char* const* tags = nullptr;  // four, when tagged
        bool styled = false;
        int styleA = 0, styleB = 0;
        int16_t styleC = 0;
    };
    int AddText(std::string_view text, const RowStyle& style);
    int AddRows(std::string_view text, const RowStyle& style);
    CUIListBoxItem* NewRow(std::string_view text, const RowStyle& style);
    // Trimming to the maximum and keeping the view's distance from the end.
    void AfterAdd();
    void KeepLinkRecord(CChattingLinkInfo* record);
    void FollowBar();
    int BarWidth() const;
    // True when the height was taken just now.
    bool CacheFontHeight();
    // The bytes before the first character whose prefix reaches the text limit (a text known to wrap).
    int CutLength(const char* text, size_t length) const;
    void DrawSelection();
    void FreeItem(CUIListBoxItem* item) { m_pool.Free(item); }

    int m_maxItems = kDefaultMaxItems;
    int m_pageRows = 0;
    int m_scrollPos = 0;
    int m_font = 2;
    int m_lineSpacing = 3;
    int m_fontHeight = 0;
    int m_leftMargin = 2, m_rightMargin = 2, m_topExtra = 2;
    bool m_fileFlag = false;
    CUIControlScrollBar* m_scrollBar = nullptr;
    std::deque<CUIListBoxItem*> m_items;
    PoolTemplateClass<CUIListBoxItem> m_pool;
    int m_pressedRow = -1;
    int m_selected = -1;
    int m_hovered = -1;
    bool m_allSelectable = false;
    std::vector<CUIControlButton*> m_rowButtons;
    CUIControlImage* m_marker = nullptr;
    bool m_changed = false;
    int m_columns[5] = {};
    std::vector<CChattingLinkInfo*> m_links;
    bool m_centred = false;
    // Fills m_ends with the character ends of line and m_widths with its prefix widths; false when
    // the font cannot measure it (every width then reads as -1, as MeasureText answers).
    bool MeasureLine(std::string_view line) const;
    // Measuring needs terminated prefixes.
    mutable std::string m_scratch, m_prefix;
    mutable std::vector<size_t> m_ends;
    mutable std::vector<int> m_widths;
};

class CUIControlComboBox : public CUIControlBase {
public:
    CUIControlComboBox();
    ~CUIControlComboBox() override;

    int AddString(const char* text, int colour);
    void SetItemData(int index, intptr_t value);
    intptr_t GetItemData(int index) const;
    void SetCurSel(int index);
    int GetCurSel() const { return m_selected; }
    int GetCount() const;
    int GetHoverIndex() const { return m_hovered; }
    bool IsOpen() const { return m_open; }
    void SetRect(int x, int y, int width, int height);
    CUIControlListBox* GetListBox() const;

    bool HitTest(int x, int y) const override;
    void Relayout() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int steps) override;
    void Show() override;

private:
    // The dropped list's ground behind its rows.
    void DrawDropGround(const CUIControlListBox& list);

    bool m_open = false;
    int m_selected = -1;
    int m_hovered = -1;
    std::unique_ptr<CUIFlexibleSizeWindow> m_ground;
};
