#pragma once
// Window 560, laid out by "worldmap_tutorial02.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIWorldMapTrinityTutorial : public CUIBase {
public:
    static constexpr int kWindowId = 560;
    explicit CUIWorldMapTrinityTutorial(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("worldmap_tutorial02.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
