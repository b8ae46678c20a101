/*
 * Declares a dialog that keeps the manager it toggles itself through and the drag anchor shared by
 * its button-down and mouse-move handlers.
 */
#pragma once
// Window 476, "KillingList_honor_Info.ui": the honor help text of 21 lines (texts 2006006-2006026).
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorInfoDlg : public CUIBase {
public:
    static constexpr int kWindowId = 476;
    static constexpr int kFirstLine = 2006006, kLastLine = 2006026;
    enum Control { kTitle = 0, kCloseFirst = 1, kCloseSecond = 2, kLines = 3 };

    explicit CUIHonorInfoDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
    // Set from the cursor at a title press and handed to DragStep on each mouse move.
    int m_anchorX = 0, m_anchorY = 0;
};
