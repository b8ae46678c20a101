#pragma once
// Report controls: a table of text cells in columns drawn over the rows of a helper window's list
// box or tree. The host keeps rows, scrolling and selection; the report keeps one cell per row and
// column and draws the cells after the host each frame (through the window's show call of the
// host's id). Windows mix in UIHelperReportCtrl or UIHelperReportTreeCtrl, which keep the reports by
// name; they add columns once, in increasing key order, then fill cells row by row.
#include "Interface/UIHelperBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUIBase;
class CUIControlListBox;
class CUIControlTree;
class CUITreeItem;

namespace KavelUIHelper {

struct ReportCell {
    std::string text;
    uint32_t colour = 0;
    int alignment = 0;
};

struct ReportColumn {
    int32_t x = 0;
    int32_t width = 0;
    std::string header;
    std::vector<ReportCell> cells;
};

// What one report keeps: columns by key, the rows that have a host row, and the values windows keep
// per row. Shared by the list and the tree report.
class ReportTable {
public:
    class RowValue {
    public:
        virtual ~RowValue() = default;
    };
    template <typename T>
    class ExtraData : public RowValue {
    public:
        explicit ExtraData(T v) : value(std::move(v)) {}
        T value;
    };

    const std::map<uint32_t, std::unique_ptr<ReportColumn>>& Columns() const { return m_columns; }
    const ReportColumn* GetColumn(uint32_t key) const;
    bool IsRowPresent(int row) const { return m_rowsPresent.count(row) != 0; }

    // Values kept per row under a name; replaced when set again, deleted by Clear.
    template <typename T>
    void SetRowValue(int row, const std::string& name, T value) {
        m_rowValues[row][name] = std::make_unique<ExtraData<T>>(std::move(value));
    }
    template <typename T>
    const T* GetRowValue(int row, const std::string& name) const {
        auto r = m_rowValues.find(row);
        if (r == m_rowValues.end()) return nullptr;
        auto v = r->second.find(name);
        if (v == r->second.end()) return nullptr;
        auto* data = dynamic_cast<const ExtraData<T>*>(v->second.get());
        return data ? &data->value : nullptr;
    }

    // A tree row's value under a column name: the first value stays (false for a second one).
    template <typename T>
    bool SetExtraData(int rowId, const std::string& column, T value) {
        auto& values = m_rowValues[rowId];
        if (values.count(column)) return false;
        values[column] = std::make_unique<ExtraData<T>>(std::move(value));
        return true;
    }
    // False, out unchanged, when the row holds no value of that type under the name.
    template <typename T>
    bool GetExtraData(int rowId, const std::string& column, T& out) const {
        const T* value = GetRowValue<T>(rowId, column);
        if (!value) return false;
        out = *value;
        return true;
    }

protected:
    // The new column's x is the sum of the widths of the columns with smaller keys; false when the
    // key is taken.
    bool AddColumnEntry(uint32_t key, const std::string& header, int32_t width);
    ReportColumn* FindColumn(uint32_t key);
    void ClearCells();

    std::map<uint32_t, std::unique_ptr<ReportColumn>> m_columns;
    std::map<int, bool> m_rowsPresent;
    std::map<int, std::map<std::string, std::unique_ptr<RowValue>>> m_rowValues;
};

class UIReportCtrl : public UIHeperShowCallFuncClass, public ReportTable {
public:
    // Registers itself as the show call of the list box's id when both exist.
    UIReportCtrl(CUIControlListBox* listBox, UIHelperBase* owner);
    ~UIReportCtrl() override;

    bool AddColumn(uint32_t key, const std::string& header, int32_t width);
    // Appends a cell to the column; a row reached for the first time gets a blank list row.
    bool AddCell(uint32_t key, const std::string& text, int alignment, int colourIndex);
    void Clear();
    void ShowCall() override;

    CUIControlListBox* GetListBox() const { return m_listBox; }

private:
    UIHelperBase* m_owner;
    CUIControlListBox* m_listBox;
};

class UIReportTreeCtrl : public UIHeperShowCallFuncClass, public ReportTable {
public:
    // Makes the tree's nodes take the width of its first child and registers itself as the show call
    // of the tree's id, when both exist.
    UIReportTreeCtrl(CUIControlTree* tree, UIHelperBase* owner);
    ~UIReportTreeCtrl() override;

    bool AddColumn(uint32_t key, const std::string& header, int32_t width);
    // Appends a cell; a row reached for the first time inserts a node under the parent, which is the
    // answer (null for an existing row, no tree or no such column).
    CUITreeItem* AddTreeRow(int parentId, uint32_t key, const std::string& text, int alignment, int colourIndex,
                            int blinkFlag, bool withCheckBox, bool checked);
    void Clear();
    void ShowCall() override;

    int32_t GetTotalWidth() const { return m_totalWidth; }
    CUIControlTree* GetTree() const { return m_tree; }

    // One font for every tree report, set when a tree is cleared through ClearTree.
    static void SetFontIndex(int fontIndex) { s_fontIndex = fontIndex; }
    static int GetFontIndex() { return s_fontIndex; }

private:
    static int s_fontIndex;
    UIHelperBase* m_owner;
    CUIControlTree* m_tree;
    int32_t m_totalWidth = 0;
};

class UIHelperReportCtrl;
class UIHelperReportTreeCtrl;
// The window object that holds a report interface as one of its bases; null when none does.
CUIBase* ReportOwner(UIHelperReportCtrl* reports);
CUIBase* ReportOwner(UIHelperReportTreeCtrl* reports);

// Named list reports of a helper window.
class UIHelperReportCtrl {
public:
    virtual ~UIHelperReportCtrl();

    // The window this interface is mixed into (null when it stands alone).
    virtual CUIBase* GetReportOwner() { return ReportOwner(this); }

    // False when the control at the index is not a list box, the name is taken or the window is not
    // a helper window. A null window means the owner of this interface.
    bool CreateReportCtrl(CUIBase* window, int controlIndex, const std::string& name);
    bool AddColumn(const std::string& name, uint32_t key, const std::string& header, int32_t width);
    bool AddCell(const std::string& name, uint32_t key, const std::string& text, int alignment, int colourIndex);
    void ClearReport(const std::string& name);
    UIReportCtrl* GetReport(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<UIReportCtrl>> m_reports;
};

// Named tree reports of a helper window.
class UIHelperReportTreeCtrl {
public:
    virtual ~UIHelperReportTreeCtrl();

    // The window this interface is mixed into (null when it stands alone).
    virtual CUIBase* GetReportOwner() { return ReportOwner(this); }

    bool CreateReportTreeCtrl(CUIBase* window, int controlIndex, const std::string& name);
    bool AddColumn(const std::string& name, uint32_t key, const std::string& header, int32_t width);
    CUITreeItem* AddTreeRow(int parentId, const std::string& name, uint32_t key, const std::string& text,
                            int alignment, int colourIndex, int blinkFlag, bool withCheckBox, bool checked);
    void ClearReport(const std::string& name);
    UIReportTreeCtrl* GetReport(const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<UIReportTreeCtrl>> m_reports;
};

}  // namespace KavelUIHelper
