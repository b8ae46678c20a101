#pragma once
// The edit box: a rectangle with an optional three-piece frame (left, tiled middle, right image
// children) over which an input (EditControlClass) takes the typing. The box makes the input on
// request with its own style flags from the layout, owns it and draws it.
#include "Interface/UIControlBase.h"

#include <cstdint>

class EditControlClass;

class CUIControlEditBox : public CUIControlBase {
public:
    CUIControlEditBox() : CUIControlBase(kEditBox) {}
    ~CUIControlEditBox() override;

    void SetEditStyle(uint32_t style) { m_editStyle = style; }
    uint32_t GetEditStyle() const { return m_editStyle; }

    // Replaces any input by a new one with the box's style flags; the new input (never null: a
    // failure to make one ends the process).
    EditControlClass* CreateInput(int fontIndex, int x, int y, int width, int height, int maxLength);
    EditControlClass* GetInput() const { return m_input; }
    // At most 1024 bytes with the terminator; 0 without an input.
    int GetText(char* buffer) const;
    void SetText(const char* text);
    const void* GetHwnd() const;
    // Keyboard focus to the input, input begun, caret at the end.
    void FocusEdit();
    // The rectangle, passed on to the input; children placed at their offsets.
    void SetRect(int x, int y, int width, int height);
    bool HasFrame() const { return m_hasFrame; }
    // The field's three frame pieces (left, tiled middle, right) across its width.
    void DrawFrame();

    void SetPosition(int x, int y) override;
    void Relayout() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    EditControlClass* m_input = nullptr;
    bool m_hasFrame = false;
    uint32_t m_editStyle = 0;
};
