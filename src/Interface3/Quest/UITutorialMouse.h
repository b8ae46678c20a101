#pragma once
// Window 323, laid out by "07_Screen_Dlg_Mouse.ui".
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CUITutorialMouse : public CUIBase {
public:
    static constexpr int kWindowId = 323;
    explicit CUITutorialMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Screen_Dlg_Mouse.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The mouse animation the tutorial names.
    void SetMouseAction(const std::string& name) { m_mouseAction = name; }
    const std::string& GetMouseAction() const { return m_mouseAction; }

private:
    CUIMgr* m_manager;
    std::string m_mouseAction;
};
