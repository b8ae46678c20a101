#pragma once
// Window 526, laid out by "ashkina_mission.ui": the time the mission dungeon has left.
#include "Interface/UIHelperBase.h"

namespace KavelUIHelper {

class CUIIndunEshikinaMission : public UIHelperTableWindow<CUIIndunEshikinaMission> {
public:
    static constexpr int kWindowId = 526;
    // Controls: 0 the drag handle, 1 the time left.
    enum Control { kHandle = 0, kTimeText = 1 };
    CUIIndunEshikinaMission();
    void Update(float seconds) override;
};

}  // namespace KavelUIHelper
