#pragma once
// The body the four achievement pop-ups share: the layout with its fixed control count (another
// count leaves the window not openable), dragging by control 0, and the images and controls drawn.
#include "Interface/UIBase.h"

#include <cstddef>
#include <string>

class CUIMgr;

class CAchievePopupBase : public CUIBase {
public:
    CAchievePopupBase(int id, CUIMgr* manager, const char* layout, size_t controls);
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLaidOut() const { return GetControlCount() == m_controlCount; }

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Show() override;

protected:
    // The release went to control index (-1 none); true when a control took it.
    int ReleasedControl();
    void SetText(int control, const std::string& text);
    void CloseSelf();

    CUIMgr* m_manager;
    size_t m_controlCount;
    int m_dragX = 0, m_dragY = 0;
};
