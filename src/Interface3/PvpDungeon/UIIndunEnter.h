#pragma once
// Window 434, laid out by "edungeon_position.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunEnter : public CUIBase {
public:
    static constexpr int kWindowId = 434;
    // Controls: 0 title, 1 the question, 2 Enter (the enter request), 3 Cancel (the dungeon is given up).
    enum Control { kTitle = 0, kQuestion = 1, kEnter = 2, kCancel = 3 };
    explicit CUIIndunEnter(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_position.ui");
        UpdateChildPositions();
    }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    CUIMgr* GetManager() const { return m_manager; }
    // Asks the elemental dungeon for its stage information.
    void Activate() override;

private:
    CUIMgr* m_manager;
};
