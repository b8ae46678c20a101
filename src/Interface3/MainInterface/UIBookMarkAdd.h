#pragma once
// Window 452, laid out by "Developer_Bookmark_add.ui": names a new bookmark at the player's place.
// Ok adds a name that is not empty; Enter in the edit box adds whatever was typed, even nothing.
#include "Interface/UIHelperBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIBookMarkAdd : public UIHelperTableWindow<CUIBookMarkAdd> {
public:
    static constexpr int kWindowId = 452;
    enum Control { kTitle = 0, kOk = 1, kCancel = 2, kName = 3 };
    static constexpr int kNameCharacters = 20;
    CUIBookMarkAdd();
    // Moves with its controls (it is placed beside the bookmark list).
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    void OnOkClick(const UIEventRecord& = {});
    void OnCancelClick(const UIEventRecord& = {});
    void OnNameEnter(const UIEventRecord& record);
};

}  // namespace KavelUIHelper
