#pragma once
// Progress bar made of a background picture and a fill picture that grows from the left.
#include "Launcher/Skin/SkinDialog.h"

class CSkinProgress : public CSkinControl {
public:
    CSkinProgress() : CSkinControl("Static") {}
    // The background picture also gives the control its size. False when the file cannot be read.
    bool SetBackgroundImage(const std::string& path);
    bool SetFillImage(const std::string& path);
    void SetRange(int lower, int upper);
    void SetPos(int pos);
    int GetPos() const;
    int GetLower() const;
    int GetUpper() const;
    int GetPercent() const;
    void Paint(CSkinCanvas& canvas) override;

private:
    CSkinBitmap m_bmpBack, m_bmpFill;
    int m_fillWidth = 0, m_fillHeight = 0;
    int m_lower = 0, m_upper = 100, m_pos = 0, m_percent = 0;
};
