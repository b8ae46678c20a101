#pragma once
// Window 434, laid out by "edungeon_position.ui": the elemental dungeon's entry question with the
// stage progress.
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"

class CUIMgr;

class CUIIndunEnter : public CUIBase {
public:
    static constexpr int kWindowId = 434;
    static constexpr int kControlCount = 5;
    // Controls: 1 and 3 cancel (the dungeon is given up), 2 enter, 4 the stage progress text.
    enum Control { kClose = 1, kEnter = 2, kCancel = 3, kStageText = 4 };
    explicit CUIIndunEnter(CUIMgr* manager);
    void Activate() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void SetRect(int x, int y, int width, int height) override;
    void ResetPosition() override { ResetToLayout(); }
    CUIMgr* GetManager() const { return m_manager; }
    bool IsDragging() const { return m_drag.on; }

private:
    CUIMgr* m_manager;
    IndunDrag m_drag;
};
