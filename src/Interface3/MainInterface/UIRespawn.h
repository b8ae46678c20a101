#pragma once
// Window 85, laid out by "Revive_Revive.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRespawn : public CUIBase {
public:
    static constexpr int kWindowId = 85;
    CUIRespawn(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Revive_Revive.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
