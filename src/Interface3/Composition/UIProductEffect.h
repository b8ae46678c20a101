#pragma once
// Window 372, laid out by "UIEffect_4.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProductEffect : public CUIBase {
public:
    static constexpr int kWindowId = 372;
    explicit CUIProductEffect(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("UIEffect_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
