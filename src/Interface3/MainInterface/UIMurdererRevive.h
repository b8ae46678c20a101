#pragma once
// Window 86, laid out by "Revive_Window.ui": the revive with a choice of revive point, opened in
// place of window 85 while the player's PvP state is 3 and its revive point is none of the listed
// ones. The chosen point (row 0 without a choice, also after 300 s) is revived at once per opening.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

#include <cstdint>

class CUIMgr;

class CUIMurdererRevive : public CUIBase {
public:
    static constexpr int kWindowId = screens::kMurdererReviveWindow;
    static constexpr size_t kControlCount = 3;
    static constexpr int kMaxRows = 30;
    static constexpr float kTotalSeconds = 300.0f;

    explicit CUIMurdererRevive(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;

    int GetRowCount() const { return m_rowCount; }
    int32_t GetRowPoint(int row) const { return row >= 0 && row < m_rowCount ? m_rowPoints[row] : 0; }
    int GetSelectedRow() const { return m_selectedRow; }
    bool WasReviveSent() const { return m_reviveSent; }

private:
    CUIMgr* Manager() const;
    void RebuildList();
    // Revives at a row's point (row 0 without a choice); a chosen point also becomes the player's
    // revive point. Closes now or later.
    void ReviveAtRow(int row, bool closeLater, bool keepChoice);

    CUIMgr* m_manager;
    float m_elapsed = 0.0f;
    int32_t m_rowPoints[kMaxRows] = {};
    int m_rowCount = 0;
    int m_selectedRow = -1;
    bool m_reviveSent = false;
};
