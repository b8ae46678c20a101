#pragma once
// Window 548, laid out by "sw_success_result.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIItemOperationResultSuccess : public CUIBase {
public:
    static constexpr int kWindowId = 548;
    explicit CUIItemOperationResultSuccess(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("sw_success_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
