#pragma once
// Window 346, laid out by "08_Made_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProductionGage : public CUIBase {
public:
    static constexpr int kWindowId = 346;
    explicit CUIProductionGage(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
