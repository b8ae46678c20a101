#pragma once
// The edit box: a native edit input placed over the control. The layout gives its style flags,
// handed to the native input when it is created.
#include "Interface/UIControlBase.h"

#include <cstdint>

class CUIControlEditBox : public CUIControlBase {
public:
    CUIControlEditBox() : CUIControlBase(kEditBox) {}
    void SetEditStyle(uint32_t style) { m_editStyle = style; }
    uint32_t GetEditStyle() const { return m_editStyle; }
    // The native edit window this box drives (found by FindEditBoxId).
    void SetEditWindow(const void* window) { m_editWindow = window; }

private:
    uint32_t m_editStyle = 0;
};
