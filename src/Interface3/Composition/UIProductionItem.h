#pragma once
// Window 348, laid out by "08_Made_9.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProductionItem : public CUIBase {
public:
    static constexpr int kWindowId = 348;
    explicit CUIProductionItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_9.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
