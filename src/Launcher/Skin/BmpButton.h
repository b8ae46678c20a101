#pragma once
// Owner-drawn button made of four pictures: normal, pressed, hovered and disabled.
#include "Launcher/Skin/SkinDialog.h"

class CBmpButton : public CSkinControl {
public:
    CBmpButton() : CSkinControl("Button") {}
    // The four state pictures from their files. A missing normal picture is reported and disables
    // the button; any other missing one is replaced by the normal picture. The button takes the
    // largest width and height of the pictures.
    void LoadImages(const std::string& normal, const std::string& click, const std::string& hover,
                    const std::string& disable);
    void ResetHover();

    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void Paint(CSkinCanvas& canvas) override;

    // State, for the window and the tests.
    int m_width = 0, m_height = 0;
    int m_pressed = 0, m_hover = 0, m_tracking = 0;
    // The picture drawn now (the owner draw's choice).
    const CSkinBitmap& CurrentImage() const;

private:
    CSkinBitmap m_bmpNormal, m_bmpClick, m_bmpHover, m_bmpDisable;
};
