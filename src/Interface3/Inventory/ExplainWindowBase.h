#pragma once
// What the description windows (items, sockets, skills, menu entries) share: a layout of a fixed
// control count centred on the screen inside a nine-part frame, a line list, dragging by the title
// bar, the close button, and closing when the window loses the focus.
#include "Interface/UIBase.h"

#include <memory>
#include <string>

class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIMgr;

class CExplainWindowBase : public CUIBase {
public:
    ~CExplainWindowBase() override;
    CUIMgr* GetManager() const { return m_manager; }
    CUIControlListBox* GetList() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    // Snapped to the screen, its controls placed again: a window grown for its lines is centred anew,
    // and its icon, name and lines go with its frame.
    void SetRect(int x, int y, int width, int height) override {
        SnapRect(x, y, width, height);
        UpdateChildPositions();
    }
    void OnKillFocus() override;

protected:
    // A layout whose control count differs leaves the window unopenable and frameless.
    CExplainWindowBase(int windowId, CUIMgr* manager, const char* layout, int controlCount, int listControl,
                       int titleControl, int closeControl);

    // Another control than the title bar and close button took the release.
    virtual void OnControlReleased(int) {}
    void Add(const std::string& text, int colour);
    // The list as high as its lines; the window grows by the difference from oldListHeight and is
    // centred again. The new list height.
    int FitListToLines(int oldListHeight);

    CUIMgr* m_manager;
    // The socket windows offer a release to their last control first.
    bool m_releaseLastFirst = false;
    int m_listControl, m_titleControl, m_closeControl;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
    int m_grabX = 0, m_grabY = 0;
};
