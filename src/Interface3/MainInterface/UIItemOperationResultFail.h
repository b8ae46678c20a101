#pragma once
// Window 549, laid out by "sw_fail_result.ui": the item a failed operation left.
#include "Interface/UIStandardWindowBase.h"

class CUIItemOperationResultFail : public CUIItemOperationResult {
public:
    static constexpr int kWindowId = 549;
    explicit CUIItemOperationResultFail(CUIMgr* manager)
        : CUIItemOperationResult(manager, kWindowId, "sw_fail_result.ui") {}
};
