#pragma once
// Window 387, laid out by "08_GMWindowNPCShop.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindowNPCShop : public CUIBase {
public:
    static constexpr int kWindowId = 387;
    explicit CGMWindowNPCShop(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowNPCShop.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
