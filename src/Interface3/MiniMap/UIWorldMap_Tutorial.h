#pragma once
// Window 79, laid out by "WorldMap_T.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIWorldMap_Tutorial : public CUIBase {
public:
    static constexpr int kWindowId = 79;
    explicit CUIWorldMap_Tutorial(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("WorldMap_T.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
