#pragma once
// Window 239, laid out by "UIEffect_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIEffect_SF : public CUIBase {
public:
    static constexpr int kWindowId = 239;
    explicit CUIEffect_SF(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("UIEffect_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
