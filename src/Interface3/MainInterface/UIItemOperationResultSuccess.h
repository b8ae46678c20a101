#pragma once
// Window 548, laid out by "sw_success_result.ui": the item a successful operation produced.
#include "Interface/UIStandardWindowBase.h"

class CUIItemOperationResultSuccess : public CUIItemOperationResult {
public:
    static constexpr int kWindowId = 548;
    explicit CUIItemOperationResultSuccess(CUIMgr* manager)
        : CUIItemOperationResult(manager, kWindowId, "sw_success_result.ui") {}
};
