#pragma once
// Window 418, laid out by "edungeon_scoreboard1.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunScore : public CUIBase {
public:
    static constexpr int kWindowId = 418;
    // Controls: 0 title, 1 stage, 2 elements, 3 condition, 4 remaining count, 5 change state,
    // 6 Change and 7 Keep (the element change request, changed or kept).
    enum Control { kTitle = 0, kStage = 1, kElements = 2, kCondition = 3, kCount = 4, kState = 5, kChange = 6, kKeep = 7 };
    explicit CUIIndunScore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_scoreboard1.ui");
        UpdateChildPositions();
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The element change's state (1 refused, 2 changed, 4 failed), shown at the next refresh.
    int changeState = 0;
    int refreshes = 0;
    // The elemental dungeon's stage, elements, condition and count into the texts.
    void Refresh();
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
};
