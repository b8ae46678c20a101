#pragma once
// Window 386, laid out by "08_GMWindowNPC.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindowNPC : public CUIBase {
public:
    static constexpr int kWindowId = 386;
    explicit CGMWindowNPC(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowNPC.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
