#pragma once
// Window 383, laid out by "buffoption.ui" (0 icons on/off, 1-5 icons per row 5/6/8/10/15, 6 narrow
// layout, 7-12 check marks, 13-14 layout marks): the option pop-up of the buff icon window (26).
// Created only when content switch 210 is on; closes after every accepted click or on losing focus.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBuffSize : public CUIBase {
public:
    static constexpr int kWindowId = 383;
    static constexpr int kControlCount = 15;
    static constexpr int kFirstMark = 7, kNarrowMark = 13, kWideMark = 14;
    static constexpr int kMiniMapWindow = 12;
    explicit CUIBuffSize(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Icons per row and the narrow layout of window 26 from its switch and the screen width.
    void ApplyScreenLayout();
    int GetIconsPerRow() const { return m_iconsPerRow; }
    int GetRowOption() const { return m_rowOption; }
    // The check mark chosen across openings (-1 before the first click of the process).
    static int& SelectedMark();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void OnKillFocus() override;
    void OnResolutionChanged() override { ResetPosition(); }
    void ResetPosition() override;
    void Show() override { ShowImagesAndControls(); }

private:
    void ShowMark(int control, bool shown);
    CUIMgr* m_manager;
    int m_rowOption = 0;
    int m_iconsPerRow = 8;
};
