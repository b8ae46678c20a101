#pragma once
// Window 549, laid out by "sw_fail_result.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIItemOperationResultFail : public CUIBase {
public:
    static constexpr int kWindowId = 549;
    explicit CUIItemOperationResultFail(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_fail_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
