#pragma once
// Window 16, laid out by "Option_Mgr.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIOptionMgr : public CUIBase {
public:
    static constexpr int kWindowId = 16;
    explicit CUIOptionMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Option_Mgr.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The client's stored options put into the engine (graphics and sound), as the game starts.
    void LoadOptions();

private:
    CUIMgr* m_manager;
};
