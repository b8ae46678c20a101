#pragma once
// Window 388, laid out by "08_GMWindowWorld.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindowWorld : public CUIBase {
public:
    static constexpr int kWindowId = 388;
    explicit CGMWindowWorld(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowWorld.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
