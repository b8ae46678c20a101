/*
 * Hides the tip pictures on construction and at every close, so an opening shows only those chosen
 * through ShowTipImage.
 */
#include "Interface3/Quest/UIGameTip.h"

#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"

namespace KavelUIHelper {

CUIGameTip::CUIGameTip() : UIHelperBase(kWindowId, "gametip.ui") {
    m_dragButton = 0;
    m_draggable = true;
    HideAllTips();
}

void CUIGameTip::HideAllTips() {
    for (int n = 0; n < kPictures; ++n)
        if (auto* image = dynamic_cast<CUIControlImage*>(GetControl(n + 3))) image->SetVisible(false);
}

void CUIGameTip::ShowTipImage(int n) {
    if (n < 0 || n >= kPictures) return;
    // The first three controls are not pictures: picture 0 is control 3 and picture 71 is control
    // 74.
    if (auto* image = dynamic_cast<CUIControlImage*>(GetControl(n + 3))) image->SetVisible(true);
}

void CUIGameTip::Deactivate() {
    // The next opening shows only what its caller shows.
    HideAllTips();
    CUIBase::Deactivate();
}

void CUIGameTip::OnButtonEvent(int index, int event, const UIEventRecord&) {
    // Only a left button release on control 1 closes the window.
    if (index == 1 && event == kLButtonUp)
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

}  // namespace KavelUIHelper
