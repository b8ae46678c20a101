#pragma once
// Window 347, laid out by "08_Made_3.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProductionAction : public CUIBase {
public:
    static constexpr int kWindowId = 347;
    explicit CUIProductionAction(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_3.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
