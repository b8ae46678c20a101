#pragma once
// Window 465, laid out by "gametip.ui": one tutorial tip shown as a pair of its 72 pictures
// (picture n is control n + 3), dragged by control 0 and closed by control 1. The window manager
// makes it only in builds with the game tips on; this build has them off.
#include "Interface/UIHelperBase.h"

namespace KavelUIHelper {

class CUIGameTip : public UIHelperBase {
public:
    static constexpr int kWindowId = 465;
    static constexpr int kPictures = 72;
    static constexpr bool kEnabledInBuild = false;

    CUIGameTip();
    void HideAllTips();
    // Shows picture n; nothing when its control is missing or no image.
    void ShowTipImage(int n);
    // The plain opening: the tip's caller decides what shows.
    void Activate() override { CUIBase::Activate(); }
    void Deactivate() override;

    void OnButtonEvent(int index, int event, const UIEventRecord& record) override;
    void OnTreeEvent(int, int, const UIEventRecord&) override {}
    void OnCheckBoxEvent(int, int, const UIEventRecord&) override {}
    void OnListBoxEvent(int, int, const UIEventRecord&) override {}
    void OnOtherEvent(int, int, const UIEventRecord&) override {}
    void OnEditBoxEvent(int, int, const UIEventRecord&) override {}
    void OnComboBoxEvent(int, int, const UIEventRecord&) override {}
};

}  // namespace KavelUIHelper
