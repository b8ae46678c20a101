#pragma once
// Window 589, laid out by "accessory_exchange.ui".
#include "Interface/UIStandardWindowBase.h"

class CUIMgr;

class CUIChangeAccessory : public CUIStandardWindowBase {
public:
    static constexpr int kWindowId = 589;
    explicit CUIChangeAccessory(CUIMgr* manager) : CUIStandardWindowBase(manager, kWindowId, "accessory_exchange.ui") {}
};
