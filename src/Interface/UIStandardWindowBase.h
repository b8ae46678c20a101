#pragma once
// The base of the standard windows with item slots. Of it the window manager reads the apply state:
// 0 while no apply request is outstanding.
#include "Interface/UIBase.h"

class CUIStandardWindowBase : public CUIBase {
public:
    explicit CUIStandardWindowBase(int windowId) : CUIBase(windowId) {}
    int GetApplyState() const { return m_applyState; }
    void SetApplyState(int state) { m_applyState = state; }

private:
    int m_applyState = 0;
};
