#pragma once
// Window 278, laid out by "WorldMap_NPC_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

namespace KavelUIHelper {

class CUIWorldMapNpcSearch : public CUIBase {
public:
    static constexpr int kWindowId = 278;
    CUIWorldMapNpcSearch() : CUIBase(kWindowId) { LoadLayout("WorldMap_NPC_1.ui"); }
};

}  // namespace KavelUIHelper
