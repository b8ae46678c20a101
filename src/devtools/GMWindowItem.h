#pragma once
// Window 389, laid out by "08_GMWindowItem.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindowItem : public CUIBase {
public:
    static constexpr int kWindowId = 389;
    explicit CGMWindowItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowItem.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
