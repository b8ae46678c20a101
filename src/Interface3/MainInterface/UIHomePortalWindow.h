#pragma once
// Window 276, laid out by "Portal.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHomePortalWindow : public CUIBase {
public:
    static constexpr int kWindowId = 276;
    explicit CUIHomePortalWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Portal.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The home portal scroll the window was opened with and the portal chosen on it (-1 none).
    class NuvorItem* scrollItem = nullptr;
    int chosenPortal = -1;

private:
    CUIMgr* m_manager;
};
