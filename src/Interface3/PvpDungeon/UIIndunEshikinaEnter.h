#pragma once
// Window 527, laid out by "ashkina_position.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIIndunEshikinaEnter : public CUIBase {
public:
    static constexpr int kWindowId = 527;
    // Controls as the elemental dungeon's enter window (434).
    CUIIndunEshikinaEnter() : CUIBase(kWindowId) {
        LoadLayout("ashkina_position.ui");
        UpdateChildPositions();
    }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
};

}  // namespace KavelUIHelper
