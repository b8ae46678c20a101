#pragma once
// Window 390, laid out by "08_GMWindowEtc.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindowEtc : public CUIBase {
public:
    static constexpr int kWindowId = 390;
    explicit CGMWindowEtc(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowEtc.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Set by "/gmwin zib": the page's hidden buttons are offered.
    bool showHiddenButtons = false;

private:
    CUIMgr* m_manager;
};
