#pragma once
// Window 534, laid out by "stat_point_input.ui" (OK, Cancel, the edit box, the title): how many stat
// points go into one base stat at once. The status page sets the stat and resets the box.
#include "Interface/UIBase.h"

class CUIMgr;

class CUISetValueBox : public CUIBase {
public:
    static constexpr int kWindowId = 534;
    static constexpr size_t kControlCount = 4;
    static constexpr int kOk = 0, kCancel = 1, kEdit = 2, kTitle = 3;
    static constexpr int kTooManyPointsText = 2929;

    explicit CUISetValueBox(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void OnKillFocus() override;

    // Amount 0, edit text "0".
    void Reset();
    int GetAmount() const { return m_amount; }
    // The base stat the points go to (0..5).
    int statIndex = 0;

private:
    // OK: an amount below 1 keeps the box open; else it closes and, with window 339, either text
    // 2929 (more than the remaining points) or 0x1844 {u32 stat, u16 amount}.
    void Confirm();
    CUIMgr* m_manager;
    int m_amount = 0;
};
