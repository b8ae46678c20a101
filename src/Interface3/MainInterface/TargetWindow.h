#pragma once
// Windows 20 and 501: the target's window; the id chooses the layout ("TargetWindow.ui" or
// "TargetWindow_3.ui").
#include "Interface/UIBase.h"

class CUIMgr;

class CTargetWindow : public CUIBase {
public:
    static constexpr int kWindowId = 20;
    static constexpr int kSecondWindowId = 501;
    CTargetWindow(CUIMgr* manager, int x, int y, int width, int height, int windowId)
        : CUIBase(windowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect(windowId == kSecondWindowId ? "TargetWindow_3.ui" : "TargetWindow.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
