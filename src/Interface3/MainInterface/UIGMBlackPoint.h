#pragma once
// Window 274, laid out by "Gm_Score.ui": gives the selected player penalty ("black") points of a
// chosen kind. Controls: 0 title bar (drag), 1 and 3 cancel, 2 apply, 4 the current points, 5 the
// target's name, 6 the server's name, 7 the combo box of kinds, 8 the points' edit box.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPenaltyTable;
class CUIMgr;
class EntityObjectClass;
class TableRecord;

class CUIGMBlackPoint : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGmBlackPointWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    // Texts: the unit after a bound, the heading row, a value outside the kind's range, cancelled.
    static constexpr int kUnitText = 1900060, kHeadingText = 1900061, kOutOfRangeText = 1900063;
    static constexpr int kCancelText = 10003;
    static constexpr int kEditLength = 16;

    explicit CUIGMBlackPoint(CUIMgr* manager);
    ~CUIGMBlackPoint() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Fills the combo box: the heading row, then one row per kind of the table; row 0 chosen.
    void BuildKindList();
    // The target's current points as the server answered them.
    void SetPoints(int32_t points) { m_points = points; }
    int32_t GetPoints() const { return m_points; }
    int GetSelectedRow() const { return m_selectedRow; }
    // Looks the selected player up again and shows its points, name and the login's server.
    void RefreshTexts();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    class CUIControlComboBox* Combo() const;
    class CUIControlEditBox* Edit() const;
    void ClearEdit();
    bool Apply();

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<CPenaltyTable> m_table;
    const std::vector<TableRecord>* m_kinds = nullptr;
    int m_selectedRow = 0;
    EntityObjectClass* m_target = nullptr;
    int32_t m_points = 0;
};
