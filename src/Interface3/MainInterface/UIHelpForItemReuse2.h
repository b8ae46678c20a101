#pragma once
// Window 522, laid out by "Recycle2_help.ui": the combination panel's help, game texts 1940001 on.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHelpForItemReuse2 : public CUIBase {
public:
    static constexpr int kWindowId = 522;
    static constexpr int kFirstText = 1940001, kEndText = 1940091, kListLimit = 90;
    explicit CUIHelpForItemReuse2(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // Fills the list from the texts; the layout must hold exactly three controls.
    void Fill();
    int RowCount() const { return m_rows; }

    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void ResetPosition() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CUIMgr* m_manager;
    int m_rows = 0;
};
