#pragma once
// Window 478, laid out by "Recycle_result.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIReuseItemResult : public CUIBase {
public:
    static constexpr int kWindowId = 478;
    explicit CUIReuseItemResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Recycle_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
