#pragma once
// Window 526, laid out by "ashkina_mission.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIIndunEshikinaMission : public CUIBase {
public:
    static constexpr int kWindowId = 526;
    CUIIndunEshikinaMission() : CUIBase(kWindowId) { LoadLayout("ashkina_mission.ui"); }
};

}  // namespace KavelUIHelper
