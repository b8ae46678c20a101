#pragma once
// Window 527, laid out by "ashkina_position.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIIndunEshikinaEnter : public CUIBase {
public:
    static constexpr int kWindowId = 527;
    CUIIndunEshikinaEnter() : CUIBase(kWindowId) { LoadLayout("ashkina_position.ui"); }
};

}  // namespace KavelUIHelper
